// Reading the song catalogue. The remote text may be stale or hostile; anything unusable falls
// back to the catalogue shipped in the content, so the player always has songs.
#include "songs/song_catalogue.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/io/json_resource.h"

namespace vok::application {

namespace {
constexpr std::string_view kBuiltInResource = "Json/structure.songs";
}  // namespace

// Path fills both url and filename, whatever the id; Value is not carried over, so code that needs
// the price must keep the SongInfo.
SongData SongData::From(const SongInfo& info) {
  SongData song;
  song.id = info.ID;
  song.title = info.Name;
  song.url = info.Path;
  song.filename = info.Path;
  song.bpm = static_cast<float>(info.BMP);
  song.start = info.Starttime;
  song.duration = static_cast<float>(info.Duration);
  song.unlockType = info.UnlockType;
  return song;
}

std::optional<SongList> LoadSongFromText(std::string_view text, std::string* error) {
  // Doubled braces are fmt's escape for literal ones, so "[]" becomes { "data": []}. The text goes
  // in as an argument, so braces inside it are not read as format fields.
  const std::string wrapped = fmt::format("{{ \"{0}\": {1}}}", "data", text);
  SongList list;
  std::vector<std::string> issues;
  if (!engine::ReadRecord(wrapped, &list, error, "remote song catalogue", &issues)) return std::nullopt;
  // Issues do not fail the read: they are logged and the list is still returned.
  engine::LogSkippedValues("remote song catalogue", issues);
  return list;
}

SongList LoadBuiltInSongs(const engine::Resources& resources) {
  return engine::ReadRecordResource<SongList>(resources, kBuiltInResource, "the game has no song catalogue");
}

SongList ReadSongCatalogue(std::string_view remoteText, const engine::Resources& resources) {
  // An empty text goes straight to the built-in catalogue without a warning, unlike the two
  // fallbacks below.
  if (remoteText.empty()) return LoadBuiltInSongs(resources);
  std::string error;
  std::optional<SongList> remote = LoadSongFromText(remoteText, &error);
  if (!remote) {
    spdlog::warn("The remote song catalogue is not JSON ({}); using the built-in catalogue", error);
    return LoadBuiltInSongs(resources);
  }
  // Valid JSON can still hold no songs, as "[]" does, so this is checked apart from the parse
  // failure.
  if (remote->data.empty()) {
    spdlog::warn("The remote song catalogue holds no song; using the built-in catalogue");
    return LoadBuiltInSongs(resources);
  }
  // Moves the list out of the optional, which saves copying each entry's strings.
  return *std::move(remote);
}

}  // namespace vok::application
