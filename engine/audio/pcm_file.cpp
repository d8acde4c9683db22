// The decoded song file: its header, its checks and its writer. POSIX descriptors and pread, so the
// streamed voice's worker and the analysis can read the same file at once without seeking.
#include "engine/audio/pcm_file.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/audio_decoder.h"
#include "engine/audio/format_decoders.h"

namespace engine {

namespace {

// Stores a decoded song as a header followed by its samples, and reads it back by frame number.
// DecodeToPcmFile lets a decoder push samples into FileSink, which places each batch behind the
// frames counted so far; the header then goes in at offset 0 and the file is renamed to its final
// path. ReadPcmFileInfo checks such a file, and ReadPcmFrames relies on the info it returns, since
// it divides by the channel count. Reads and writes of the file carry their own offset, so no file
// position is shared.
constexpr char kMagic[4] = {'Q', 'P', 'C', 'M'};
constexpr std::uint32_t kVersion = 1;
constexpr int kStreamRate = 44100;

// Shifting makes the byte order independent of the host: 44100 (0xAC44) in 4 bytes is stored as 44
// AC 00 00.
void PutLe(std::uint8_t* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLe(const std::uint8_t* at, int bytes) {
  std::uint64_t value = 0;
  // The cast comes before the shift because a byte promotes to int, too narrow for the shifts of
  // 32 and more that 8-byte fields need.
  for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  return value;
}

// The offsets must match those in ReadPcmFileInfo, which rejects a file whose version differs from
// kVersion.
std::array<std::uint8_t, PcmFileInfo::kHeaderBytes> EncodeHeader(const PcmFileInfo& info) {
  std::array<std::uint8_t, PcmFileInfo::kHeaderBytes> header{};
  std::memcpy(header.data(), kMagic, 4);
  PutLe(header.data() + 4, kVersion, 4);
  PutLe(header.data() + 8, static_cast<std::uint32_t>(info.sampleRate), 4);
  PutLe(header.data() + 12, static_cast<std::uint32_t>(info.channels), 4);
  PutLe(header.data() + 16, info.frames, 8);
  PutLe(header.data() + 24, info.sourceKey, 8);
  return header;
}

// pwrite may store only part of the data, so pointer, count and offset move on together until
// nothing is left. An interrupted call is repeated; a call that stores nothing counts as failure,
// so the loop cannot spin.
bool WriteAll(int fd, const void* data, std::size_t bytes, std::uint64_t offset) {
  const auto* at = static_cast<const std::uint8_t*>(data);
  while (bytes > 0) {
    const ssize_t wrote = pwrite(fd, at, bytes, static_cast<off_t>(offset));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += wrote;
    bytes -= static_cast<std::size_t>(wrote);
    offset += static_cast<std::uint64_t>(wrote);
  }
  return true;
}

// Streams the samples to a descriptor, the header written last once the length is known.
class FileSink final : public detail::PcmSink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  void Begin(int sampleRate, int channels, std::int64_t) override {
    info.sampleRate = sampleRate;
    info.channels = channels;
  }
  bool Append(std::span<const std::int16_t> samples) override {
    if (!Playable()) return false;  // stop at once: the song goes to memory instead
    // The frames already counted give the append position: after 1000 stereo frames it is 32 +
    // 4000 = 4032. Begin has to come first; without it the channel count is 0 and the check above
    // refuses the samples, which also protects the division below.
    const std::uint64_t offset = PcmFileInfo::kHeaderBytes + info.DataBytes();
    if (!WriteAll(fd_, samples.data(), samples.size_bytes(), offset)) {
      // Saved at once, because later calls may change errno before the message is built.
      writeError = errno;
      return false;
    }
    info.frames += samples.size() / static_cast<std::size_t>(info.channels);
    return true;
  }
  [[nodiscard]] bool Playable() const {
    return info.sampleRate == kStreamRate && (info.channels == 1 || info.channels == 2);
  }

  PcmFileInfo info;
  int writeError = 0;

 private:
  int fd_;
};

}  // namespace

std::optional<PcmFileInfo> ReadPcmFileInfo(const std::string& path, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::array<std::uint8_t, PcmFileInfo::kHeaderBytes> header{};
  struct stat status {};
  // A file shorter than the header gives a short read and is refused below with the foreign ones.
  const bool read = pread(fd, header.data(), header.size(), 0) == static_cast<ssize_t>(header.size());
  const bool sized = fstat(fd, &status) == 0;
  close(fd);
  if (!read || std::memcmp(header.data(), kMagic, 4) != 0 || GetLe(header.data() + 4, 4) != kVersion) {
    error = "not a decoded song file";
    return std::nullopt;
  }
  PcmFileInfo info;
  info.sampleRate = static_cast<int>(GetLe(header.data() + 8, 4));
  info.channels = static_cast<int>(GetLe(header.data() + 12, 4));
  info.frames = GetLe(header.data() + 16, 8);
  info.sourceKey = GetLe(header.data() + 24, 8);
  if (info.sampleRate != kStreamRate || (info.channels != 1 && info.channels != 2) || info.frames == 0 ||
      info.frames > static_cast<std::uint64_t>(detail::kMaxDecodedSeconds) * kStreamRate) {
    error = "its header holds no playable format";
    return std::nullopt;
  }
  // The frame count is bounded before it is multiplied here. One second of stereo must be exactly
  // 32 + 44100 * 4 = 176432 bytes.
  const std::uint64_t expected = PcmFileInfo::kHeaderBytes + info.DataBytes();
  if (!sized || static_cast<std::uint64_t>(status.st_size) != expected) {
    error = fmt::format("{} bytes where its header promises {}", sized ? status.st_size : -1, expected);
    return std::nullopt;
  }
  return info;
}

std::optional<PcmFileInfo> DecodeToPcmFile(std::span<const std::uint8_t> bytes, std::uint64_t sourceKey,
                                           const std::string& path, std::string& error) {
  // A name of its own: two loads of the same song must not write into one file.
  static std::atomic<unsigned> writes{0};
  // The process id separates processes and the counter separates calls within one. Staying beside
  // the target keeps the rename on one file system.
  const std::string partial = fmt::format("{}.{}-{}.part", path, getpid(), writes.fetch_add(1));
  const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot create {}: {}", partial, std::strerror(errno));
    return std::nullopt;
  }
  FileSink sink(fd);
  std::string warning;
  if (detail::LooksLikeMp3(bytes) && !detail::LooksLikeWav(bytes)) {
    (void)detail::DecodeMp3To(bytes, sink, error, warning);
  } else if (std::optional<PcmBuffer> pcm = DecodeAudioMemory(bytes, &error)) {
    // WAV is copied whole anyway; only MP3 songs are long.
    sink.Begin(pcm->sampleRate, pcm->channels, 0);
    (void)sink.Append(pcm->samples);
  }
  sink.info.sourceKey = sourceKey;
  bool ok = sink.info.frames > 0 && sink.Playable();
  // Replaces the decoder's general message with the precise cause. A channel count of 0 means
  // Begin was never called, so the decoder's own error stands.
  if (!sink.Playable() && sink.info.channels > 0)
    error = fmt::format("{} Hz, {} channels is not streamed", sink.info.sampleRate, sink.info.channels);
  else if (sink.writeError != 0)
    error = fmt::format("writing {}: {}", partial, std::strerror(sink.writeError));
  if (ok) {
    // Until this write the first 32 bytes are an unwritten gap that reads as zeros, which the
    // magic check refuses.
    const auto header = EncodeHeader(sink.info);
    ok = WriteAll(fd, header.data(), header.size(), 0);
    if (!ok) error = fmt::format("writing {}: {}", partial, std::strerror(errno));
  }
  // close runs first in the condition so the descriptor is released on failure too; its own error
  // is reported only if nothing failed earlier.
  if (close(fd) != 0 && ok) {
    ok = false;
    error = fmt::format("closing {}: {}", partial, std::strerror(errno));
  }
  if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
    ok = false;
    error = fmt::format("renaming {}: {}", partial, std::strerror(errno));
  }
  if (!ok) {
    std::remove(partial.c_str());
    if (error.empty()) error = "no audio";
    return std::nullopt;
  }
  if (!warning.empty())
    spdlog::warn("audio {}: {}; kept the {:.3f} s that decoded", path, warning, sink.info.Duration());
  return sink.info;
}

std::size_t ReadPcmFrames(int fd, const PcmFileInfo& info, std::uint64_t first, std::span<std::int16_t> out) {
  const auto channels = static_cast<std::size_t>(info.channels);
  const std::size_t wanted = out.size() / channels;
  // Comparing first keeps the unsigned subtraction from wrapping when the start lies past the end.
  // With 1000 frames, a start of 990 and room for 20, 10 are read.
  const std::size_t inside = first < info.frames ? std::min<std::uint64_t>(wanted, info.frames - first) : 0;
  auto* at = reinterpret_cast<std::uint8_t*>(out.data());
  std::size_t bytes = inside * channels * sizeof(std::int16_t);
  std::uint64_t offset = PcmFileInfo::kHeaderBytes + first * channels * sizeof(std::int16_t);
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = pread(fd, at + got, bytes - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // cut short (or unreadable) since it was checked
    got += static_cast<std::size_t>(n);
  }
  // Rounds down to whole frames: 10 bytes of stereo make 2 frames, and the silence starts at
  // sample 4, over the incomplete third.
  const std::size_t frames = got / (channels * sizeof(std::int16_t));
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(frames * channels), out.end(), std::int16_t{0});
  return frames;
}

}  // namespace engine
