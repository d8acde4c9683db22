// GameFlow's start-up: the wait for the remote parameters, catalogues and skins, then the first
// song behind the process popup; the scene is set up once it has loaded, and the popup closes
// onto the menu.
#include <chrono>
#include <thread>

#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "flow/game_flow.h"
#include "gameplay/character.h"
#include "gameplay/counter.h"
#include "gameplay/elements.h"
#include "gameplay/environment.h"
#include "gameplay/generator.h"
#include "platform/ad.h"
#include "platform/settings.h"
#include "platform/social_manager.h"
#include "screens/game.h"
#include "screens/process.h"
#include "screens/store.h"
#include "songs/controller_songs.h"
#include "store/controller_store.h"

namespace vok::application {

void GameFlow::OnStart() {
  const Settings* settings = Settings::GetInstance();
  startup_.Begin(WallClock(), settings ? settings->remote.timeout : platform::RemoteStartup::kDefaultTimeout,
                 [this] { RunStartUp(); });
}

void GameFlow::UpdateStart() {
  if (!startup_.waiting()) return;
  startup_.Poll(WallClock());
  const engine::Scene* scene = c_.gameObject().scene();
  if (startup_.waiting() && scene && scene->context().time && scene->context().time->unpaced) {
    // Unpaced frames would spin through the wait; the fetch needs wall time, not frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

double GameFlow::WallClock() const {
  const engine::Scene* scene = c_.gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  return time ? time->realtimeSinceStartup : 0.0;
}

void GameFlow::RunStartUp() {
  platform::Ad::Connect();
  if (c_.controllers.songs) c_.controllers.songs->LoadListSong();
  if (c_.controllers.store) c_.controllers.store->LoadData();
  if (c_.environment) c_.environment->UpdateIndexes();
  const engine::Scene* scene = c_.gameObject().scene();
  const engine::Time* time = scene ? scene->context().time : nullptr;
  platform::SocialManager::Instance().StartInit(time ? time->realtimeSinceStartup : 0.0);
  if (c_.controllers.songs) c_.controllers.songs->LoadSong([this] { SetUpScene(); }, [this] { EnterMenu(); });
}

// Only a loaded song calls these, in a scene whose references were checked when it was built.
void GameFlow::SetUpScene() {
  Controller& c = c_;
  if (c.counter->currency) c.counter->currency->Create(true);
  if (c.environment->background) c.environment->background->Create(true);
  if (c.elements) {
    c.elements->Prepare();
    c.elements->Clear();
  }
  c.screens.store->OnContent();
  platform::Ad::OnMenu({}, {});
  // The plate builder's own header is the track helper's; resetting every builder covers it.
  c.generator->Reset();
  c.generator->UpdateGame();
  c.character->Create(true);
  c.character->Reset();
}

void GameFlow::EnterMenu() {
  Controller& c = c_;
  c.screens.game->UpdateSong();
  c.popups.process->Hide(1.0, [&c] {
    c.ChangeState(Controller::State::MENU);
    platform::Ad::Fetch(platform::Ad::Type::INTERSTITIAL);
  });
}

}  // namespace vok::application
