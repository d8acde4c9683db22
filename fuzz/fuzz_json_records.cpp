// Fuzz target: every reader of outside JSON records. The first byte picks the reader: the song
// catalogue (remote and built-in form), the store structure, the build settings, the remote
// parameters.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/build_settings.h"
#include "platform/remote.h"
#include "songs/song_catalogue.h"
#include "store/store_structure.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  switch (data[0] % 5) {
    case 0:
      (void)vok::application::LoadSongFromText(text, &error);
      break;
    case 1: {
      vok::application::SongList songs;
      (void)engine::ReadRecord(text, &songs, &error);
      break;
    }
    case 2: {
      vok::application::StoreStructure store;
      (void)engine::ReadRecord(text, &store, &error);
      break;
    }
    case 3: {
      vok::BuildSettings settings;
      settings.Overlay(text, "fuzz");
      settings.CheckEnumerations();
      break;
    }
    default:
      vok::platform::Remote::Activate(text, "fuzz");
      (void)vok::platform::Remote::Parameters::GetInt("ad_interstitial_frequency", 0);
      (void)vok::platform::Remote::Parameters::GetDouble("speed", 0);
      break;
  }
  return 0;
}
