// StreamedSong: a fetched song decoded once into the cache folder and played from there, so the
// game never holds a whole song in memory. The decoded file is named after the song's bytes and
// found again on the next load; a handful are kept, the oldest removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace vok::songs {

// The key a decoded file records for the bytes it came from (64-bit FNV-1a, then the length).
[[nodiscard]] std::uint64_t SongBytesKey(std::span<const std::uint8_t> bytes);

// Where the decoded file of the song with that key lives in `folder`.
[[nodiscard]] std::string DecodedSongPath(const std::string& folder, std::uint64_t key);

// A clip streamed from the decoded file of `bytes` in `folder`: the one there when it is whole and
// of these bytes, else decoded anew (a damaged one is logged and replaced). nullopt, with the
// reason in `error`, when the song cannot be streamed (too short, an odd format, a full or
// unwritable disk): the caller then decodes it into memory as before.
[[nodiscard]] std::optional<engine::AudioClip> OpenStreamedSong(std::span<const std::uint8_t> bytes,
                                                                const std::string& name,
                                                                const std::string& folder,
                                                                std::string& error);

// Decoded files kept in the folder; older ones go when a new one is written.
constexpr std::size_t kDecodedSongsKept = 4;

}  // namespace vok::songs
