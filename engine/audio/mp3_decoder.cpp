// Whole-file MP3 decoding through mpg123, reading from memory so that files and downloads take
// the same path. Gapless mode trims the encoder's delay and padding, giving the exact length.
#include <fmt/format.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "engine/audio/format_decoders.h"

namespace engine::detail {

namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  size_t position = 0;
};

mpg123_ssize_t ReadMemory(void* handle, void* buffer, size_t count) {
  auto& reader = *static_cast<MemoryReader*>(handle);
  const size_t n = std::min(count, reader.bytes.size() - reader.position);
  std::memcpy(buffer, reader.bytes.data() + reader.position, n);
  reader.position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence) {
  auto& reader = *static_cast<MemoryReader*>(handle);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(reader.position);
  if (whence == SEEK_END) base = static_cast<off_t>(reader.bytes.size());
  const off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(reader.bytes.size())) return -1;
  reader.position = static_cast<size_t>(target);
  return target;
}

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A frame header: sync, a defined version, layer, bitrate and sample rate.
bool IsFrameHeader(const std::uint8_t* p) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;
  const int layer = (p[1] >> 1) & 3;
  const int bitrate = p[2] >> 4;
  const int rate = (p[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 0 && bitrate != 15 && rate != 3;
}

size_t Id3v2Size(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0) return 0;
  const size_t body = (static_cast<size_t>(bytes[6] & 0x7F) << 21) |
                      (static_cast<size_t>(bytes[7] & 0x7F) << 14) |
                      (static_cast<size_t>(bytes[8] & 0x7F) << 7) | static_cast<size_t>(bytes[9] & 0x7F);
  const bool footer = (bytes[5] & 0x10) != 0;
  return 10 + body + (footer ? 10 : 0);
}

Handle OpenHandle(MemoryReader& reader, std::string& error) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });  // required before 1.27, harmless after

  int status = MPG123_OK;
  Handle handle(mpg123_new(nullptr, &status));
  if (!handle) {
    error = fmt::format("mpg123: {}", mpg123_plain_strerror(status));
    return nullptr;
  }
  // Our own log says what went wrong; mpg123 must not print on its own.
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // Search past damage of any length: the bytes are in memory, so the search always ends.
  mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, -1, 0);
  mpg123_format_none(handle.get());
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) {
    mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_replace_reader_handle(handle.get(), ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle.get(), &reader) != MPG123_OK) {
    error = fmt::format("mpg123: {}", mpg123_strerror(handle.get()));
    return nullptr;
  }
  return handle;
}

// The stream's format as the first announcement gives it; later announcements that differ are
// damage passing for frames and their samples are dropped.
struct StreamFormat {
  long rate = 0;
  int channels = 0;

  // False when the announcement differs from the adopted one.
  bool Adopt(mpg123_handle* handle, PcmSink& sink, off_t expectedFrames) {
    long announcedRate = 0;
    int announcedChannels = 0;
    int encoding = 0;
    mpg123_getformat(handle, &announcedRate, &announcedChannels, &encoding);
    if (channels == 0) {
      rate = announcedRate;
      channels = announcedChannels;
      const off_t longest = static_cast<off_t>(kMaxDecodedSeconds) * rate;
      sink.Begin(static_cast<int>(rate), channels,
                 expectedFrames > 0 ? std::min(expectedFrames, longest) : 0);
    }
    return announcedRate == rate && announcedChannels == channels;
  }
};

// Collects the samples in memory, reserving the expected length once.
class BufferSink final : public PcmSink {
 public:
  explicit BufferSink(PcmBuffer& pcm) : pcm_(pcm) {}
  void Begin(int sampleRate, int channels, std::int64_t expectedFrames) override {
    pcm_.sampleRate = sampleRate;
    pcm_.channels = channels;
    if (expectedFrames > 0)
      pcm_.samples.reserve(static_cast<size_t>(expectedFrames) * static_cast<size_t>(channels));
  }
  bool Append(std::span<const std::int16_t> samples) override {
    pcm_.samples.insert(pcm_.samples.end(), samples.begin(), samples.end());
    return true;
  }

 private:
  PcmBuffer& pcm_;
};

}  // namespace

bool LooksLikeMp3(std::span<const std::uint8_t> bytes) {
  const size_t tag = Id3v2Size(bytes);
  if (tag > 0) return true;  // the tag says MP3; whether frames follow is mpg123's to find
  return bytes.size() >= 4 && IsFrameHeader(bytes.data());
}

std::size_t DecodeMp3To(std::span<const std::uint8_t> bytes, PcmSink& sink, std::string& error,
                        std::string& warning) {
  MemoryReader reader{bytes, 0};
  Handle handle = OpenHandle(reader, error);
  if (!handle) return 0;

  StreamFormat format;
  // The length comes from the encoder's tag when there is one, else an estimate from the size.
  const off_t expectedFrames = mpg123_length(handle.get());
  std::vector<unsigned char> chunk(1 << 16);
  size_t frames = 0;
  bool foreignFormat = false;  // damaged data can pass for frames of another format: dropped
  bool droppedFrames = false;
  bool sinkFailed = false;
  for (int idleReads = 0; idleReads <= 1000;) {
    size_t got = 0;
    const int status = mpg123_read(handle.get(), chunk.data(), chunk.size(), &got);
    if (status == MPG123_NEW_FORMAT) foreignFormat = !format.Adopt(handle.get(), sink, expectedFrames);
    idleReads = got > 0 ? 0 : idleReads + 1;
    if (got > 0 && foreignFormat) {
      droppedFrames = true;
    } else if (got > 0 && format.channels > 0) {
      const size_t channels = static_cast<size_t>(format.channels);
      const size_t longest = static_cast<size_t>(kMaxDecodedSeconds) * static_cast<size_t>(format.rate);
      // Whole frames only: a cut in the middle of a sample pair must not shift the channels.
      size_t take = got / sizeof(std::int16_t) / channels;
      const bool tooLong = frames + take > longest;
      if (tooLong) take = longest - frames;
      const std::span<const std::int16_t> samples(reinterpret_cast<const std::int16_t*>(chunk.data()),
                                                  take * channels);
      if (!sink.Append(samples)) {
        sinkFailed = true;
        break;
      }
      frames += take;
      if (tooLong) {
        warning = fmt::format("MP3 longer than {} s", kMaxDecodedSeconds);
        break;
      }
    }
    if (status == MPG123_DONE) break;
    if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
      warning = fmt::format("MP3 decoding stopped: {}", mpg123_strerror(handle.get()));
      break;
    }
    if (idleReads > 1000) warning = "MP3 decoder made no progress";
  }
  if (warning.empty() && droppedFrames) warning = "MP3 holds damaged frames of another format (dropped)";
  if (sinkFailed) {
    error = "the decoded samples could not be stored";
    return 0;
  }
  if (frames == 0) {
    error = warning.empty() ? "no MP3 frames found" : warning;
    return 0;
  }
  if (warning.empty() && expectedFrames > 0 &&
      static_cast<double>(frames) < 0.98 * static_cast<double>(expectedFrames) - 1152) {
    warning = fmt::format("MP3 ended early ({} of {} frames)", frames, expectedFrames);
  }
  return frames;
}

std::optional<PcmBuffer> DecodeMp3(std::span<const std::uint8_t> bytes, std::string& error,
                                   std::string& warning) {
  PcmBuffer pcm;
  BufferSink sink(pcm);
  if (DecodeMp3To(bytes, sink, error, warning) == 0) return std::nullopt;
  return pcm;
}

}  // namespace engine::detail
