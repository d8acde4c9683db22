// Prepare: the hint's fades around the plain show and hide of the screen.
#include "screens/prepare.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/mission_progress.h"
#include "core/node_accessors.h"
#include "engine/image.h"
#include "gameplay/counter.h"
#include "gameplay/environment.h"
#include "platform/ad.h"
#include "platform/internet.h"
#include "screens/process.h"
#include "screens/ui_widgets.h"

namespace vok::application::screens {

// Fills the mission card and fades the right hint in and out around the screen's show and hide.
// CustomShow refreshes the card first, then picks the lesson or the tutorial through Hint and
// colours the lesson from the current skin. UpdateMission hides the card when there are no
// missions, and offers the skip button just while the device is online and the mission is open.
// OnSkipMission calls it again once the video has ended, so the card shows the mission then
// current.
void Prepare::UpdateMission() {
  if (!mission.root) return;
  if (!missions) {
    mission.root->Destroy(true);
    return;
  }
  mission.root->Create(true);
  if (mission.title) mission.title->SetData({missions->GetCurrentMissionIndex()});
  if (mission.description) {
    const bool reached = missions->IsCurrentMissionComplete();
    // One line: the card has room for one under its title.
    mission.description->SetText(reached ? "DONE! PAID AFTER THIS RUN"
                                         : missions->GetCurrentMissionDescription());
  }
  if (mission.progress) mission.progress->fillAmount = missions->GetCurrentMissionProgress();
  if (mission.reward) mission.reward->SetData({missions->GetCurrentMissionReward()});
  if (mission.skip) {
    const bool online = platform::Internet::Status() != platform::Internet::Type::NONE;
    if (online && !missions->IsCurrentMissionComplete())
      mission.skip->Create(true);
    else
      mission.skip->Destroy(true);
  }
}

void Prepare::OnSkipMission() {
  // A completed mission cannot be skipped, which keeps a late tap from spending a video on it.
  if (!missions || missions->IsCurrentMissionComplete()) return;
  platform::Ad::rewardType = platform::Ad::RewardType::skip_mission;
  platform::Ad::Show(
      platform::Ad::Type::INCENTIVIZED,
      [this](bool granted) {
        if (granted && missions) {
          spdlog::info("Mission {} skipped for a video", missions->GetCurrentMissionIndex());
          missions->SkipMission();
        } else if (mission.skip) {
          // A video that was not granted leaves the mission as it was; the shake is the player's
          // sign of that.
          ShakeAlongX(*mission.skip);
        }
        UpdateMission();
      },
      [this](bool waiting) {
        // The process popup covers the wait for the video: shown on true, taken down on false.
        popups::Process* process = controller ? controller->popups.process : nullptr;
        if (!process) return;
        if (waiting)
          process->Show();
        else
          process->Destroy(true);
      });
}

bool Prepare::ShowsLesson() const {
  // With no controller or counter the level is unknown and is treated as 0, so the lesson shows.
  return !controller || !controller->counter || controller->counter->values.level == 0;
}

void Prepare::ColourLesson() {
  if (!controller || !controller->environment) return;
  const auto& skin = controller->environment->GetColorSkin();
  // Forces alpha to 1, so a translucent skin colour still gives a solid picture.
  const auto opaque = [](engine::Color c) { return engine::Color{c.r, c.g, c.b, 1}; };
  if (lesson.ball) lesson.ball->color = opaque(skin.ball);
  if (lesson.friendBlock) lesson.friendBlock->color = opaque(skin.ball);
  if (lesson.enemyBlock) lesson.enemyBlock->color = opaque(skin.enemy);
  // Scales each channel by 0.55 and keeps alpha at 1: an enemy of (1, 0.4, 0.2) gets stripes of
  // (0.55, 0.22, 0.11).
  const engine::Color stripe{skin.enemy.r * kStripeShade, skin.enemy.g * kStripeShade,
                             skin.enemy.b * kStripeShade, 1};
  for (engine::Image* image : lesson.stripes) image->color = stripe;
}

bool Prepare::CustomShow() {
  UpdateMission();
  Node* hint = Hint();
  // Once the first level is done the hint changes from lesson to tutorial, so the one not chosen
  // has to be taken down here.
  for (Node* other : {tutorial, lesson.root})
    if (other && other != hint) other->Destroy(false);
  if (hint == lesson.root) ColourLesson();
  if (hint) {
    hint->StopTweens(false);
    hint->Create(true);
    Node_Color::SetFade(*hint, 0);
    hint->Sequence({hint->Fade(kHintFade, 1)});
  }
  // False leaves the showing of the screen itself to the default path; just the hint is animated
  // here.
  return false;
}

bool Prepare::CustomHide() {
  if (Node* hint = Hint()) {
    hint->StopTweens(false);
    hint->Sequence({hint->Fade(kHintFade, 0)});
  }
  Sequence({Delay(kHintFade), Finish([this] {
              // The pause is cleared before OnHide, so a callback that changes the state, as in
              // OnStore and OnMore, runs with the controller resumed.
              if (controller) controller->Resume();
              Destroy(true);
              OnHide();
            }),
            Name("tween.hide")});
  return true;
}

void Prepare::OnStore() {
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::STORE);
  });
}

void Prepare::OnMore() {
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::MORE);
  });
}

}  // namespace vok::application::screens
