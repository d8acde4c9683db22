// The stream's ring and its worker. One mutex guards the ring's bookkeeping; it is held for
// copies only, never across a disk read, so the mixer's wait for it is a memcpy at most.
#include "engine/audio/pcm_stream.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

namespace {
constexpr std::size_t kChunkFrames = 8192;  // one disk read: 32 KiB of stereo
// A waiting read gives up after this (the worker is gone or the disk hangs): silence, not a hang.
constexpr auto kLongestWait = std::chrono::seconds(2);
}  // namespace

std::shared_ptr<PcmStream> PcmStream::Open(const std::string& path, std::string& error) {
  const std::optional<PcmFileInfo> info = ReadPcmFileInfo(path, error);
  if (!info) return nullptr;
  if (info->frames < kRingFrames) {
    error = "too short to stream";
    return nullptr;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return nullptr;
  }
  return std::shared_ptr<PcmStream>(new PcmStream(path, *info, fd));
}

PcmStream::PcmStream(std::string path, const PcmFileInfo& info, int fd)
    : path_(std::move(path)),
      info_(info),
      fd_(fd),
      capacity_(kRingFrames),
      ring_(kRingFrames * static_cast<std::size_t>(info.channels)) {
  worker_ = std::thread([this] { Run(); });
}

PcmStream::~PcmStream() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
  close(fd_);
}

void PcmStream::Run() {
  const auto channels = static_cast<std::size_t>(info_.channels);
  const std::size_t fileFrames = frames();
  std::vector<std::int16_t> chunk(kChunkFrames * channels);
  bool warnedShort = false;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    if (restart_) {
      restart_ = false;
      start_ = wanted_;
      head_ = 0;
      buffered_ = 0;
    }
    const std::size_t room = capacity_ - buffered_;
    if (room < kChunkFrames) {
      wake_.wait(lock, [&] { return stop_ || restart_ || capacity_ - buffered_ >= kChunkFrames; });
      continue;
    }
    const std::size_t next = (start_ + buffered_) % fileFrames;
    // Up to the file's end at most: the next read goes on from its first frame.
    const std::size_t take = std::min(kChunkFrames, fileFrames - next);
    lock.unlock();
    const std::size_t got = ReadPcmFrames(fd_, info_, next, std::span(chunk.data(), take * channels));
    if (got < take && !std::exchange(warnedShort, true)) {
      spdlog::warn(
          "audio {}: the decoded song ends at frame {} of {} (cut or unreadable); silence plays past it",
          path_, next + got, fileFrames);
    }
    lock.lock();
    if (restart_ || stop_) continue;  // asked elsewhere meanwhile: this chunk is stale
    const std::size_t slot = (head_ + buffered_) % capacity_;
    const std::size_t firstPart = std::min(take, capacity_ - slot);
    std::memcpy(ring_.data() + slot * channels, chunk.data(), firstPart * channels * sizeof(std::int16_t));
    std::memcpy(ring_.data(), chunk.data() + firstPart * channels,
                (take - firstPart) * channels * sizeof(std::int16_t));
    buffered_ += take;
    filled_.notify_all();
  }
}

bool PcmStream::Locate(std::size_t first, std::size_t count) {
  const std::size_t fileFrames = frames();
  first %= fileFrames;
  if (restart_) {
    if (wanted_ != first) wanted_ = first;
    return false;
  }
  // How far `first` lies into the ring, going forward (across the file's end for a loop).
  const std::size_t distance = (first + fileFrames - start_ % fileFrames) % fileFrames;
  if (distance >= buffered_) {
    restart_ = true;
    wanted_ = first;
    wake_.notify_one();
    return false;
  }
  if (distance > 0) {
    head_ = (head_ + distance) % capacity_;
    start_ = first;
    buffered_ -= distance;
    wake_.notify_one();
  }
  return count <= buffered_;
}

void PcmStream::CopyOut(std::size_t count, std::span<std::int16_t> out) const {
  const auto channels = static_cast<std::size_t>(info_.channels);
  const std::size_t firstPart = std::min(count, capacity_ - head_);
  std::memcpy(out.data(), ring_.data() + head_ * channels, firstPart * channels * sizeof(std::int16_t));
  std::memcpy(out.data() + firstPart * channels, ring_.data(),
              (count - firstPart) * channels * sizeof(std::int16_t));
}

bool PcmStream::Read(std::size_t first, std::size_t count, std::span<std::int16_t> out) noexcept {
  count = std::min({count, kMaxRead, out.size() / static_cast<std::size_t>(info_.channels)});
  std::lock_guard lock(mutex_);
  if (!Locate(first, count)) {
    underruns_.fetch_add(1, std::memory_order_relaxed);
    return false;
  }
  CopyOut(count, out);
  return true;
}

bool PcmStream::ReadWaiting(std::size_t first, std::size_t count, std::span<std::int16_t> out) noexcept {
  count = std::min({count, kMaxRead, out.size() / static_cast<std::size_t>(info_.channels)});
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  while (!Locate(first, count)) {
    if (filled_.wait_until(lock, deadline) == std::cv_status::timeout && !Locate(first, count)) {
      underruns_.fetch_add(1, std::memory_order_relaxed);
      return false;
    }
  }
  CopyOut(count, out);
  return true;
}

void PcmStream::Prefetch(std::size_t first) {
  std::lock_guard lock(mutex_);
  (void)Locate(first, 0);
}

}  // namespace engine
