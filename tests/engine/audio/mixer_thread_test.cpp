// The mixer driven as a real device drives it: a callback thread mixing without pause while the
// main thread plays, stops, releases and swaps clips. Run it under ThreadSanitizer to see races.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/mixer.h"
#include "tests/engine/audio/test_clips.h"

namespace engine {
namespace {

// Mixes 256-frame buffers on its own thread, publishing each buffer's loudest sample.
class FakeCallbackThread {
 public:
  explicit FakeCallbackThread(Mixer& mixer)
      : thread_([this, &mixer] {
          std::vector<float> buffer(256 * Mixer::kChannels);
          while (!quit_.load()) {
            mixer.Mix(buffer);
            float peak = 0;
            for (const float s : buffer) peak = std::max(peak, std::abs(s));
            peak_.store(peak);
            buffers_.fetch_add(1);
          }
        }) {}
  ~FakeCallbackThread() {
    quit_.store(true);
    thread_.join();
  }

  // The peak of a buffer mixed wholly after this call began.
  float NextPeak() {
    const long seen = buffers_.load();
    while (buffers_.load() < seen + 2) std::this_thread::yield();
    return peak_.load();
  }

 private:
  std::atomic<bool> quit_{false};
  std::atomic<float> peak_{0};
  std::atomic<long> buffers_{0};
  std::thread thread_;
};

TEST(MixerThreads, AVoiceStoppedWhileTheDeviceMixesIsSilentFromTheNextBuffer) {
  Mixer mixer(8);
  FakeCallbackThread device(mixer);
  for (int round = 0; round < 200; ++round) {
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, test::ConstantClip(1, 0.5f));  // the only owner: released below
    mixer.SetLoop(voice, true);
    mixer.Play(voice);
    ASSERT_FLOAT_EQ(device.NextPeak(), 0.5f) << "round " << round;
    mixer.Stop(voice);
    ASSERT_FLOAT_EQ(device.NextPeak(), 0.0f) << "round " << round;
    mixer.ReleaseVoice(voice);
  }
}

TEST(MixerThreads, ControlCallsRacingTheMixNeverCrashOrLeakVoices) {
  Mixer mixer(4);
  FakeCallbackThread device(mixer);
  const AudioClip shortClip = test::ConstantClip(0.002, 0.25f);
  for (int round = 0; round < 20000; ++round) {
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, test::ConstantClip(0.01, 0.5f));
    mixer.SetPitch(voice, 1.7f);
    mixer.Play(voice);
    mixer.Seek(voice, 0.005);
    (void)mixer.Position(voice);
    mixer.PlayOneShot(shortClip, 0.5f);
    mixer.SetClip(voice, shortClip);  // the first clip's last owner goes here, on this thread
    mixer.Play(voice);
    mixer.Pause(voice);
    mixer.ReleaseVoice(voice);
  }
  // Every one-shot is short: once they have ended, all four voices can be had again.
  while (device.NextPeak() != 0.0f) {
  }
  std::vector<VoiceId> voices;
  for (int i = 0; i < 4; ++i) voices.push_back(mixer.CreateVoice());
  for (const VoiceId v : voices) EXPECT_TRUE(v.valid());
}

}  // namespace
}  // namespace engine
