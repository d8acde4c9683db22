// PcmStream: a decoded song file played without holding it in memory. A worker reads ahead into a
// ring of about a second and a half; the mixer copies from the ring, so the audio callback never
// waits on the disk.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/pcm_file.h"

namespace engine {

// Contract:
// - The ring holds consecutive frames of the file from some frame on, wrapping from the last
//   frame to the first (a looping voice reads on across the end; a voice that stops there never
//   asks for more).
// - Read asks for frames by their place in the file. What is not in the ring is not waited for:
//   the worker is sent there and Read returns false, and the caller plays silence meanwhile.
//   Frames before the first one asked for are dropped, so reads go forward or start again.
// - ReadWaiting is the same but waits for the worker (a device that mixes on the main thread,
//   where an exact clock matters more than a frame's time).
// - A file cut short or unreadable after it was checked plays silence past the damage (logged
//   once by the worker) and the stream's clock goes on.
// - Open, the destructor and Prefetch are for the main thread; Read and ReadWaiting for one
//   consumer (the mixer, under its own lock). The destructor joins the worker.
class PcmStream {
 public:
  static constexpr std::size_t kRingFrames = 1 << 16;  // 1.5 s at 44.1 kHz
  static constexpr std::size_t kMaxRead = kRingFrames / 4;

  // Null with the reason in `error` when the file does not pass ReadPcmFileInfo, is shorter than
  // the ring (not worth a stream) or cannot be opened; the caller then keeps the song in memory.
  [[nodiscard]] static std::shared_ptr<PcmStream> Open(const std::string& path, std::string& error);
  PcmStream(const PcmStream&) = delete;
  PcmStream& operator=(const PcmStream&) = delete;
  ~PcmStream();

  [[nodiscard]] const PcmFileInfo& info() const { return info_; }
  [[nodiscard]] const std::string& path() const { return path_; }
  [[nodiscard]] std::size_t frames() const { return static_cast<std::size_t>(info_.frames); }
  [[nodiscard]] int channels() const { return info_.channels; }
  // Reads that found the ring short since the stream opened.
  [[nodiscard]] std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }

  // Frames [first, first + count) (count <= kMaxRead, wrapping past the end) into `out`
  // (count * channels samples). False, `out` untouched, when they are not all in the ring yet.
  bool Read(std::size_t first, std::size_t count, std::span<std::int16_t> out) noexcept;
  bool ReadWaiting(std::size_t first, std::size_t count, std::span<std::int16_t> out) noexcept;
  // Sends the worker to `first` ahead of a read (a seek, a restart).
  void Prefetch(std::size_t first);

 private:
  PcmStream(std::string path, const PcmFileInfo& info, int fd);
  void Run();
  // Under mutex_: true when the frames are in the ring, from its head on; drops those before
  // `first`, or sends the worker there when `first` is not in the ring at all.
  bool Locate(std::size_t first, std::size_t count);
  void CopyOut(std::size_t count, std::span<std::int16_t> out) const;

  const std::string path_;
  const PcmFileInfo info_;
  const int fd_;
  const std::size_t capacity_;  // frames the ring holds: never more than the file has

  std::mutex mutex_;
  std::condition_variable wake_;    // the worker: room was made or a new start asked for
  std::condition_variable filled_;  // ReadWaiting: frames arrived
  std::vector<std::int16_t> ring_;
  std::size_t head_ = 0;      // ring slot of the first buffered frame
  std::size_t start_ = 0;     // file frame of the first buffered frame
  std::size_t buffered_ = 0;  // frames in the ring
  std::size_t wanted_ = 0;    // where the worker starts again when restart_ is set
  bool restart_ = false;
  bool stop_ = false;
  std::atomic<std::uint64_t> underruns_{0};
  std::thread worker_;
};

}  // namespace engine
