// BuildSongs: the song controller with its beat player, music source and download cache, and
// the scene values they need: the packaged audio folder and the content base address that
// catalogue paths without a scheme are read against (offline by default: content/Audio/).
#include "scene/build_songs.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "core/event_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/io/json.h"
#include "engine/ui_name.h"
#include "flow/store_song_selection.h"
#include "scene/scene_builder.h"
#include "scene/screen_layout.h"
#include "screens/ui_widgets.h"
#include "songs/audio_offset.h"
#include "songs/controller_songs.h"
#include "songs/music.h"
#include "songs/song_address.h"
#include "songs/song_player.h"
#include "songs/vibration.h"

namespace vok::scene {

namespace {

namespace popup {
using application::screens::UiBox;
constexpr engine::Color kDimmer{0.02f, 0.02f, 0.08f, 0.72f};
constexpr UiBox kSpinner{layout::kCentre, layout::kCentre, {0, 120}, {150, 150}};
constexpr float kSpinnerRadius = 34;
constexpr UiBox kProgress{layout::kCentre, layout::kCentre, {0, -80}, {600, 110}};
constexpr float kProgressFont = 72;
constexpr UiBox kWaiting{layout::kCentre, layout::kCentre, {0, -190}, {800, 80}};
constexpr float kWaitingFont = 56;
}  // namespace popup

// `key` of the settings file (the override first), or null when neither sets it.
engine::Json SongSetting(const LaunchOptions& options, const char* key) {
  for (const std::string& file : {options.settingsFile, options.contentRoot + "/Json/settings.json"}) {
    if (file.empty()) continue;
    std::ifstream in(file);
    if (!in) continue;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto json = engine::ParseJson(text.str(), &error);
    if (!json || !json->is_object()) continue;
    const auto found = json->find(key);
    if (found != json->end() && !found->is_null()) return *found;
  }
  return nullptr;
}

// "contentBaseAddress", or "" when no settings file sets it.
std::string ContentBaseSetting(const LaunchOptions& options) {
  const engine::Json value = SongSetting(options, "contentBaseAddress");
  return value.is_string() ? value.get<std::string>() : std::string{};
}

// How long a song download may take before the game falls back to a packaged song.
double SongDownloadDeadline(const LaunchOptions& options) {
  constexpr double kDefaultSeconds = 20;
  const engine::Json value = SongSetting(options, "songDownloadDeadlineSeconds");
  if (value.is_null()) return kDefaultSeconds;
  if (value.is_number() && value.get<double>() > 0 && value.get<double>() <= 3600) return value.get<double>();
  spdlog::warn(
      "settings: songDownloadDeadlineSeconds = {} is not a number of seconds in (0, 3600]; using {} s",
      value.dump(), kDefaultSeconds);
  return kDefaultSeconds;
}

}  // namespace

void BuildSongs(SceneBuilder& builder) {
  application::EventManager::Clear();
  audio::Music::Reload();
  audio::Sound::Reload();
  Vibration::Reload();

  auto& songs = builder.Add<application::entities::ControllerSongs>("ControllerSongs");
  songs.autocreate = true;
  songs.selection = std::make_unique<application::StoreSongSelection>(builder.controller);
  auto& source = songs.gameObject().AddComponent<engine::AudioSource>();
  auto& player = songs.gameObject().AddComponent<songs::SongPlayer>();
  player.source = &source;
  if (!builder.options.cacheDir.empty()) player.decodedFolder = builder.options.cacheDir + "/decoded";
  player.SetAudioOffset(songs::StoredAudioOffsetMs() / 1000.0);
  songs.player = &player;
  songs.audioFolder = builder.options.contentRoot + "/Audio";
  songs.contentBaseAddress = ContentBaseSetting(builder.options);
  if (songs.contentBaseAddress.empty()) songs.contentBaseAddress = songs::FileUrl(songs.audioFolder + "/");
  if (engine::WebRequests* web = builder.scene.context().web) {
    songs.cache = std::make_unique<ResouceDownloadWithCache>(*web, builder.options.cacheDir);
    songs.cache->downloadDeadlineSeconds = SongDownloadDeadline(builder.options);
  } else {
    spdlog::warn("No web requests service: downloaded songs cannot load");
  }
  builder.controller.controllers.songs = &songs;
  builder.session.deliveredBeats = [] { return application::EventManager::beatsRaised(); };
}

application::popups::Process& BuildProcessPopup(SceneBuilder& builder, engine::GameObject& canvas) {
  namespace ui = application::screens;
  auto& process = builder.AddUi<application::popups::Process>(canvas, "Process");
  ui::Place(process.gameObject(), layout::kFullScreen);
  auto& background = ui::AddNode(process.gameObject(), "Background", layout::kFullScreen, false);
  ui::AddImage(background.gameObject(), popup::kDimmer);
  auto& spinner = ui::AddNode(process.gameObject(), "Spinner", popup::kSpinner, false);
  ui::AddImage(spinner.gameObject(), layout::colour::kWhite, popup::kSpinnerRadius);
  auto& progress =
      ui::AddLabel(process.gameObject(), "Progress", popup::kProgress, "^1", popup::kProgressFont);
  progress.autocreate = false;  // shown only by the song entry points
  // A spinner alone does not say what the game is doing.
  engine::GameObject& waiting = ui::AddUiObject(process.gameObject(), "Waiting", popup::kWaiting);
  ui::AddText(waiting, "PLEASE WAIT\u2026", popup::kWaitingFont, layout::colour::kWhite);
  engine::SetUiName(waiting, "process.waiting");
  engine::SetPanelName(process.gameObject(), "process");
  engine::SetUiName(progress.gameObject(), "process.progress");
  process.background = &background;
  process.decoration = &spinner;
  process.texts.process = &progress;
  return process;
}

}  // namespace vok::scene
