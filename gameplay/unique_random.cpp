// UniqueRandom: Fisher-Yates over the game's generator. (A sort with a random comparison would be
// both biased and undefined behaviour for std::sort.)
#include "gameplay/unique_random.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/math.h"

namespace vok::application::misc {

UniqueRandom::UniqueRandom(int min, int max) : min_(min) {
  if (max > 0) {
    numbers.resize(static_cast<std::size_t>(max));
    for (int i = 0; i < max; ++i) numbers[static_cast<std::size_t>(i)] = min + i;
  }
  Shuffle();
}

void UniqueRandom::Shuffle() {
  std::shuffle(numbers.begin(), numbers.end(), Math::Generator());
  index = 0;
}

int UniqueRandom::GetNext() {
  if (numbers.empty()) {
    if (!warned_) spdlog::warn("UniqueRandom: the sequence is empty; using {} every time", min_);
    warned_ = true;
    return min_;
  }
  if (index >= static_cast<int>(numbers.size())) Shuffle();
  return numbers[static_cast<std::size_t>(index++)];
}

}  // namespace vok::application::misc
