// A tween manager with one float value to animate and a log of what ran, in order: the small
// world most tween tests need.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"

namespace tween_test {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using Log = std::vector<std::string>;

constexpr float kFrame = 1 / 60.0f;

struct TweenTest : ::testing::Test {
  TweenManager tweens;
  Log log;
  float value = 0;

  // A linear tween of `value` (relative when asked).
  Tween Value(float end, float duration, bool relative = false) {
    return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::LINEAR)
        .SetRelative(relative);
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // Whole frames covering `seconds`.
  void Run(float seconds, float step = kFrame) {
    const int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) tweens.Update(step, step);
  }
};

}  // namespace tween_test
