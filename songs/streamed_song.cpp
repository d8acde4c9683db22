// Finding, checking, writing and pruning the decoded song files.
#include "songs/streamed_song.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/audio/pcm_file.h"
#include "engine/audio/pcm_stream.h"

namespace vok::songs {

namespace {

namespace fs = std::filesystem;

// A partial file this old was left by a run that stopped while decoding.
constexpr auto kStalePartial = std::chrono::hours(1);

// Keeps the newest decoded files; `keep` (the one just made) is never removed.
void PruneDecodedSongs(const std::string& folder, const std::string& keep) {
  // The error_code passed to these filesystem calls lets a file that cannot be read or removed be
  // passed over instead of throwing.
  std::error_code failed;
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  const auto now = fs::file_time_type::clock::now();
  for (const auto& entry : fs::directory_iterator(folder, failed)) {
    const auto written = entry.last_write_time(failed);
    // A failed last_write_time returns the minimum time, so the failure is tested before the
    // subtraction. Younger partials stay, since another decode may still be writing them.
    if (entry.path().extension() == ".part" && !failed && now - written > kStalePartial)
      fs::remove(entry.path(), failed);
    if (entry.path().extension() != ".pcm" || entry.path() == fs::path(keep)) continue;
    found.emplace_back(written, entry.path());
  }
  // The kept file is not in the list, so it takes one of the four places and three others may
  // stay. With five others, indexes 3 and 4, the two oldest, are removed.
  if (found.size() < kDecodedSongsKept) return;
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = kDecodedSongsKept - 1; i < found.size(); ++i) fs::remove(found[i].second, failed);
}

}  // namespace

// Mixing in the length last means that even empty input goes through one multiplication. Decoded
// files are found by this value, so changing it orphans the ones already on disk.
std::uint64_t SongBytesKey(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  return (hash ^ bytes.size()) * 1099511628211ull;
}

// Zero-padded to 16 hex digits, so key 0x1f gives 000000000000001f.pcm.
std::string DecodedSongPath(const std::string& folder, std::uint64_t key) {
  return fmt::format("{}/{:016x}.pcm", folder, key);
}

std::optional<engine::AudioClip> OpenStreamedSong(std::span<const std::uint8_t> bytes,
                                                  const std::string& name, const std::string& folder,
                                                  std::string& error) {
  std::error_code failed;
  fs::create_directories(folder, failed);
  if (failed) {
    error = fmt::format("cannot create {}: {}", folder, failed.message());
    return std::nullopt;
  }
  const std::uint64_t key = SongBytesKey(bytes);
  const std::string path = DecodedSongPath(folder, key);
  std::string reason;
  const std::optional<engine::PcmFileInfo> existing = engine::ReadPcmFileInfo(path, reason);
  // The name alone is not proof: the key recorded inside the file must match too.
  const bool reusable = existing && existing->sourceKey == key;
  if (!reusable) {
    // Only chooses whether to warn; a file that is simply absent is a normal first decode.
    if (fs::exists(path, failed)) {
      spdlog::warn("Song '{}': its decoded file {} is damaged ({}); decoding it again", name, path,
                   existing ? "made from other bytes" : reason);
    }
    if (!engine::DecodeToPcmFile(bytes, key, path, error)) return std::nullopt;
    // Pruning follows a successful decode only, so a reused song removes nothing.
    PruneDecodedSongs(folder, path);
  }
  std::shared_ptr<engine::PcmStream> stream = engine::PcmStream::Open(path, error);
  if (!stream) return std::nullopt;
  return engine::AudioClip::FromStream(std::move(stream), name);
}

}  // namespace vok::songs
