// ControllerSongs: catalogue, loading with its fallbacks, playback rules and beat forwarding.
// A failed load never leaves the game waiting: the previous song stays (and is selected again),
// and at start-up the first packaged song stands in, else the game goes on without music.
#include "songs/controller_songs.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/controller.h"
#include "core/event_manager.h"
#include "engine/game_object.h"
#include "engine/io/web_requests.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/remote.h"
#include "platform/settings.h"
#include "songs/display_song.h"
#include "songs/song_address.h"

namespace vok::application::entities {

namespace {
// A frame never sleeps longer than this to keep the pace: the game stays responsive to a quit.
constexpr double kLongestPaceWait = 0.05;
}  // namespace

ControllerSongs::~ControllerSongs() {
  EventManager::Clear();
  EventManager::ForgetEntities();
}

void ControllerSongs::LoadListSong() {
  const engine::Resources* resources =
      gameObject().scene() ? gameObject().scene()->context().resources : nullptr;
  if (!resources) {
    spdlog::error("ControllerSongs: no content resources; no song catalogue");
    return;
  }
  LoadListSong(*resources, platform::Remote::Parameters::GetString(Settings::GetSongConfig(), ""));
}

void ControllerSongs::LoadListSong(const engine::Resources& resources, std::string_view remoteText) {
  songconfig = ReadSongCatalogue(remoteText, resources);
  leves.clear();
  for (const SongInfo& info : songconfig.data) leves.push_back(SongData::From(info));
  spdlog::info("Song catalogue: {} songs, the first '{}'", leves.size(), leves.empty() ? "" : leves[0].title);
}

SongData ControllerSongs::GetCurrentLevel() const {
  return GetLevel(selection ? selection->Song() : 0);
}

SongData ControllerSongs::PlayingSong() const {
  if (loadedIndex_ >= 0 && loadedIndex_ < static_cast<int>(leves.size()))
    return leves[static_cast<std::size_t>(loadedIndex_)];
  return GetCurrentLevel();
}

SongData ControllerSongs::GetLevel(int song) const {
  if (leves.empty()) {
    SongData fallback;
    fallback.filename = fallback.url = "song_0.mp3";
    return fallback;
  }
  const int count = static_cast<int>(leves.size());
  return leves[static_cast<std::size_t>(((song % count) + count) % count)];
}

void ControllerSongs::LoadSong(std::function<void()> ready, std::function<void()> menu) {
  DownloadSong(std::move(menu), std::move(ready));
}

void ControllerSongs::DownloadSong(Action a, Action a2) {
  action = std::move(a);
  action2 = std::move(a2);
  LoadSong();
}

void ControllerSongs::LoadSong() {
  if (selection) selection->Refresh();
  fallingBack_ = false;
  StartLoad(GetCurrentLevel(), false);
}

void ControllerSongs::StartLoad(const SongData& song, bool fallback) {
  loading_ = true;
  loadPace_.Start(GameTime());
  loadingIndex_ = -1;
  for (std::size_t i = 0; i < leves.size(); ++i)
    if (leves[i].id == song.id && leves[i].url == song.url) loadingIndex_ = static_cast<int>(i);
  songs::SongLoadView* view = loadView;
  std::string error;

  if (song.IsPackaged()) {
    const std::string file = songs::PackagedSongFile(audioFolder, song.filename, &error);
    if (file.empty()) return FailLoad(error);
    const std::string url = songs::FileUrl(file);
    if (!view || view->IsShowing()) return LoadEditorMode(url);
    view->ShowOpening([this, url](bool, const std::string&) { LoadEditorMode(url); }, song.id, url);
    return;
  }
  const std::string url = songs::ResolveSongAddress(song.url, contentBaseAddress, &error);
  if (url.empty()) return FailLoad(error);
  if (!view || view->IsShowing()) {
    // Nothing can show the download; fetch it directly (no cache progress to show).
    return LoadEditorMode(url);
  }
  view->ShowDownload(
      [this](bool, const std::string& path) {
        if (path.empty()) return FailLoad("the download failed");
        LoadEditorMode(songs::FileUrl(path));
      },
      song.id, url);
}

void ControllerSongs::LoadEditorMode(const std::string& url) {
  engine::WebRequests* web = gameObject().scene() ? gameObject().scene()->context().web : nullptr;
  if (!web) return FailLoad("no web requests service");
  fetch_ = web->Get(url, {}, cache ? cache->downloadDeadlineSeconds : 0);
}

void ControllerSongs::Update() {
  Entity::Update();
  if (loading_) KeepWallClockPace();
  if (!fetch_ || !fetch_->isDone()) return;
  const std::shared_ptr<engine::WebRequest> request = std::move(fetch_);
  OnFetched(*request);
}

void ControllerSongs::OnFetched(const engine::WebRequest& request) {
  if (!request.succeeded()) return FailLoad("cannot read " + request.url() + ": " + request.error());
  if (!player) return FailLoad("no song player in the scene");
  player->Attach(this);
  std::vector<std::uint8_t> bytes(request.bytes().begin(), request.bytes().end());
  const int index = loadingIndex_;
  player->Load(std::move(bytes), request.url(), [this, index, url = request.url()](bool ok, const std::string& error) {
    if (!ok) {
      EvictCachedCopy(url);
      return FailLoad("the song does not decode: " + error);
    }
    CompleteWith(index);
  });
}

// A cached copy that does not decode (an error page, a cut-off file) would fail on every later
// start; without it the next load downloads the song afresh.
void ControllerSongs::EvictCachedCopy(const std::string& url) const {
  if (!cache) return;
  // Cache file names are digits and an extension, the same in a URL as on disk.
  const std::string folder = songs::FileUrl(cache->cacheFolder()) + "/";
  if (url.rfind(folder, 0) != 0) return;  // a packaged song, not a downloaded copy
  const std::string name = url.substr(folder.size());
  if (name.empty() || name.find('/') != std::string::npos) return;
  const std::filesystem::path file = std::filesystem::path(cache->cacheFolder()) / name;
  std::error_code ec;
  if (std::filesystem::remove(file, ec))
    spdlog::warn("Song cache: {} does not decode; removed, the next load downloads it again", file.string());
  else if (ec)
    spdlog::warn("Song cache: cannot remove {} that does not decode ({})", file.string(), ec.message());
}

void ControllerSongs::CompleteWith(int index) {
  loading_ = false;
  loadedIndex_ = index;
  // A fallback plays another song than the chosen one: the store and the title follow it.
  if (fallingBack_ && selection && index >= 0) selection->Select(index);
  OnLoadSongFinish();
}

double ControllerSongs::GameTime() const {
  const engine::Scene* scene = gameObject().scene();
  return scene && scene->context().time ? scene->context().time->unscaledTime : 0.0;
}

void ControllerSongs::KeepWallClockPace() const {
  // Unpaced frames would give a download no time at all; let it have what a device gives it.
  const double lead = loadPace_.Lead(GameTime());
  if (lead > songs::WallClockPace::kUnpacedLead)
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(lead, kLongestPaceWait)));
}

int ControllerSongs::FirstPackagedIndex() const {
  for (std::size_t i = 0; i < leves.size(); ++i)
    if (leves[i].IsPackaged()) return static_cast<int>(i);
  return -1;
}

void ControllerSongs::FailLoad(const std::string& reason) {
  if (loadedIndex_ < 0 && (!player || !player->hasClip()) && !fallingBack_) {
    fallingBack_ = true;
    const int first = FirstPackagedIndex();
    spdlog::warn("Song could not be loaded ({}); starting with the first packaged song instead", reason);
    StartLoad(first >= 0 ? leves[static_cast<std::size_t>(first)] : GetCurrentLevel(), true);
    return;
  }
  loading_ = false;
  if (loadedIndex_ < 0) {
    spdlog::error("No song could be loaded ({}); the game goes on without music", reason);
  } else {
    spdlog::warn("Song could not be loaded ({}); '{}' stays the current song", reason,
                 leves[static_cast<std::size_t>(loadedIndex_)].title);
    // Select the playing song again, so what the store shows matches what the player hears.
    if (selection) selection->Select(loadedIndex_);
  }
  WithPopup([this] { OnLoadSongFinish(); });
}

void ControllerSongs::WithPopup(Action then) {
  if (!loadView || loadView->IsShowing()) return then();
  loadView->ShowThen(std::move(then));
}

void ControllerSongs::OnLoadSongFinish() {
  if (loadView && loadView->IsShowing()) {
    if (action2) {
      Action run = std::move(action2);
      action2 = nullptr;
      run();
    }
    Sequence({Delay(2), Finish([this] {
                if (!action) return;
                Action run = std::move(action);
                action = nullptr;
                run();
              })});
  }
  timeLast = GetCurrentLevel().start;
  if (controller && controller->displaySong) controller->displaySong->OnUpdateData();
}

void ControllerSongs::Play() {
  if (!player) return;
  player->SetLoop(true);
  player->Play();
}

void ControllerSongs::Pause() {
  if (player) player->Pause();
}

void ControllerSongs::Resume() {
  if (player) player->UnPause();
}

void ControllerSongs::Hold() {
  if (player) player->Hold();
}

void ControllerSongs::Release() {
  if (player) player->Release();
}

void ControllerSongs::SongEnd() {
  if (player) player->Play();
}

void ControllerSongs::Beat(const BeatRecord& beat) {
  EventManager::OnBeat(beat);
}

void ControllerSongs::SubBeat(const BeatRecord& beat, int count) {
  EventManager::OnSubBeat(beat, count);
}

}  // namespace vok::application::entities
