// The song catalogue: the records of the catalogue text (SongInfo, SongList), the in-memory
// song (SongData), and how the catalogue is read from a remote text or the built-in resource.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/io/json.h"

namespace engine {
class Resources;
}

namespace vok::application {

// One catalogue entry as the text holds it. Ids 0..2 are packaged songs (`Path` a file name in
// the audio folder), 3 and up downloaded ones (`Path` a URL, or a path below the content base).
struct SongInfo {
  int ID = 0;
  std::string Name;
  std::string Path;
  int BMP = 0;
  float Starttime = 0;
  int Duration = 0;
  int Value = 0;           // gems or videos, by UnlockType (the store reads it)
  std::string UnlockType;  // "CURRENCY", "VIDEO", anything else: free
  static constexpr auto Fields() {
    return std::make_tuple(ENGINE_JSON_FIELD(SongInfo, ID), ENGINE_JSON_FIELD(SongInfo, Name),
                           ENGINE_JSON_FIELD(SongInfo, Path), ENGINE_JSON_FIELD(SongInfo, BMP),
                           ENGINE_JSON_FIELD(SongInfo, Starttime), ENGINE_JSON_FIELD(SongInfo, Duration),
                           ENGINE_JSON_FIELD(SongInfo, Value), ENGINE_JSON_FIELD(SongInfo, UnlockType));
  }
};

// The catalogue in store order: a song's position is its store index.
struct SongList {
  std::vector<SongInfo> data;
  static constexpr auto Fields() { return std::make_tuple(ENGINE_JSON_FIELD(SongList, data)); }
};

// One song as the game uses it. The defaults hold only until it is filled from an entry: a
// filled song takes every field from the entry, absent keys included (bpm and duration 0).
struct SongData {
  int id = 0;
  std::string title;
  std::string url;
  std::string filename;  // the same text as `url`
  float bpm = 100.0f;
  float start = 0;
  float duration = 97.0f;
  std::string unlockType;

  [[nodiscard]] static SongData From(const SongInfo& info);
  [[nodiscard]] bool IsPackaged() const { return id < 3; }
};

// The remote form, a bare JSON array, wrapped as `{ "data": TEXT}` and read as a SongList.
// Nothing, with the reason in `error`, when the wrapped text is not JSON.
[[nodiscard]] std::optional<SongList> LoadSongFromText(std::string_view text, std::string* error);

// The built-in catalogue, the JSON resource "Json/structure.songs". An empty list (logged) when
// the resource is missing or not JSON.
[[nodiscard]] SongList LoadBuiltInSongs(const engine::Resources& resources);

// The catalogue the game uses: the remote text when it is not empty, else the built-in one. A
// remote text that is not JSON or holds no entry is logged and replaced by the built-in catalogue
// (entries are never merged).
[[nodiscard]] SongList ReadSongCatalogue(std::string_view remoteText, const engine::Resources& resources);

}  // namespace vok::application
