// More: the switches speak to the sound switches, the social reward commits its key and its gems
// together, and every outside link goes through the link opener's checks.
#include "screens/more.h"

#include <spdlog/spdlog.h>

#include "core/controller.h"
#include "core/node_accessors.h"
#include "core/storage.h"
#include "engine/game_object.h"
#include "gameplay/counter.h"
#include "platform/media.h"
#include "platform/remote.h"
#include "platform/tracker.h"
#include "screens/currency_promotion.h"
#include "screens/process.h"
#include "screens/rate_us.h"
#include "screens/ui_publisher_links.h"
#include "screens/ui_switch.h"
#include "screens/ui_widgets.h"
#include "songs/music.h"
#include "songs/vibration.h"

namespace vok::application::screens {

namespace {
using engine::Ease;
using SwitchState = vok::SwitchState;

// Runs the settings page: it brings the switches, the rate button and the social badges in line
// with stored state on each show, and handles their taps. Look maps a stored state to a switch's
// look, with anything but DISABLE shown as enabled. Sound and music handlers change the audio
// state first and then redraw their switch from it. A social tap opens the page and then, if its
// badge is up, schedules a delayed reward that records the visit and credits the gems together.
Switch::State Look(SwitchState stored) {
  return stored == SwitchState::DISABLE ? Switch::State::DISABLE : Switch::State::ENABLE;
}
}  // namespace

bool More::CustomShow() {
  Create(true);
  FadeInBackgroundThenShow(background);
  UpdateButtons();
  for (Social* social : {&buttons.facebook, &buttons.twitter, &buttons.instagram}) UpdateSocial(*social);
  return true;
}

bool More::CustomHide() {
  // With no background there is nothing to fade, so this does no hiding of its own and reports
  // that with false.
  if (!background) return false;
  background->StopTweens(false);
  // Destroy and OnHide wait for the fade's end, so a state change passed to Hide comes after the
  // page has gone.
  background->Sequence({background->Fade(0.1f, 0), background->Finish([this] {
                          Destroy(true);
                          OnHide();
                        })});
  // The fade runs on the background node, so the screen itself carries this empty 0.1 s sequence
  // under the hide's name. It lasts as long as the fade and marks the screen as hiding; keep the
  // two times equal.
  Sequence({Name("tween.hide"), Delay(0.1f)});
  return true;
}

void More::OnClose() {
  Hide([this] {
    if (controller) controller->ChangeState(Controller::State::NONE);
  });
}

void More::Flip(Switch* toggle) {
  if (toggle) toggle->ChangeState(true);
}

void More::OnSound() {
  audio::Sound::ChangeState();
  // Redraws from the state just changed, without animation, so the switch ends up showing what is
  // in force even if the tap's own flip differed.
  UpdateSound();
}

void More::OnMusic() {
  audio::Music::ChangeState(gameObject().scene());
  UpdateMusic();
}

void More::OnVibration() {
  // ChangeState returns the new state, so switching vibration off ends here without a buzz.
  if (vok::Vibration::ChangeState() != SwitchState::ENABLE) return;
  // A test buzz: light now, heavy a moment later.
  vok::Vibration::Vibrate(vok::Vibration::Style::LIGHT);
  // The delay runs on the controller, not on this screen, so the heavy buzz does not depend on the
  // screen's own tweens.
  if (controller)
    controller->Sequence({controller->Delay(0.1f),
                          controller->Finish([] { vok::Vibration::Vibrate(vok::Vibration::Style::HEAVY); })});
}

void More::UpdateSound() {
  if (buttons.sound) buttons.sound->ChangeState(Look(audio::Sound::state()), false);
}
void More::UpdateMusic() {
  if (buttons.music) buttons.music->ChangeState(Look(audio::Music::state()), false);
}
void More::UpdateVibration() {
  if (buttons.vibration) buttons.vibration->ChangeState(Look(vok::Vibration::state()), false);
}

void More::UpdateRate() {
  if (!buttons.rate) return;
  popups::RateUs* rate = controller ? controller->popups.rateUs : nullptr;
  // Rating is offered when its popup exists and has cooled down; without a controller or popup the
  // button is hidden.
  const bool offered = rate && rate->isCooledDown();
  if (offered)
    buttons.rate->Create(true);
  else
    buttons.rate->Destroy(true);
  // Placed on every refresh, in both directions, because the rate button can come back once the
  // cooldown is over.
  if (buttons.privacy)
    Node_Position::SetY(*buttons.privacy, offered ? privacyPlaces.withRate : privacyPlaces.withoutRate);
}

void More::UpdateButtons() {
  UpdateSound();
  UpdateMusic();
  UpdateVibration();
  UpdateRate();
  // Support decides whether the whole row is there, label and switch together; the stored
  // vibration state is left alone.
  const bool vibrates = vok::Vibration::Support();
  if (texts.vibration) {
    if (vibrates)
      texts.vibration->Create(true);
    else
      texts.vibration->Destroy(true);
  }
}

void More::OnCalibration() {
  if (calibration) calibration->Show();
}

void More::OnServices() {
  popups::Process* process = controller ? controller->popups.process : nullptr;
  if (!process) {
    // A missing process popup and a failed request give the player the same answer, a shake of the
    // button.
    Shake(buttons.services);
    return;
  }
  process->Show(
      popups::Process::Type::SERVICES,
      [this](bool ok) {
        if (!ok) Shake(buttons.services);
      },
      "");
}

void More::OnPrivacyPolicy() {
  const std::string url = platform::Remote::Parameters::GetString("privacy_policy_url", "");
  if (url.empty()) {
    spdlog::info("More: no privacy policy address is set; nothing opens");
    return;
  }
  if (!platform::Media::OpenLink(url)) spdlog::warn("More: the privacy policy address was refused");
}

void More::OnRate() {
  if (controller && controller->popups.rateUs) controller->popups.rateUs->Show();
}

void More::OnFacebook() {
  PublisherLinks::OpenFacebook();
  OnSocial(buttons.facebook);
}
void More::OnTwitter() {
  PublisherLinks::OpenTwitter();
  OnSocial(buttons.twitter);
}
void More::OnInstagram() {
  PublisherLinks::OpenInstagram();
  OnSocial(buttons.instagram);
}

void More::UpdateSocial(Social& social) {
  if (!social.background) return;
  if (Storage::GetBool(social.index)) {
    social.background->Destroy(true);
    return;
  }
  Node& badge = *social.background;
  // Drops any fade still running on the badge, then starts from alpha 0: it stays invisible for
  // 0.3 s and is fully shown 0.7 s after the screen opens.
  badge.StopTweens(false);
  badge.Create(true);
  Node_Color::SetFade(badge, 0);
  badge.Sequence({badge.Delay(0.3f), badge.Fade(0.4f, 1).SetEase(Ease::OUT_SINE)});
}

void More::OnSocial(Social& social) {
  Node* badge = social.background;
  // The badge must be up and the visit unrecorded. Otherwise the tap has already opened the page
  // and nothing more happens.
  if (!badge || !badge->states.create || Storage::GetBool(social.index)) return;
  badge->StopTweens(false);
  badge->Sequence({badge->Fade(0.3f, 0), badge->Finish([badge] { badge->Destroy(true); })});
  // The delayed callback keeps its own copy of the key, so it does not hold on to the Social it
  // came from.
  const std::string key = social.index;
  Sequence({Delay(kSocialDelay), Finish([this, key] {
              // Checked again because a second tap while the badge is still fading (0.3 s) can
              // pass the first check before the key is stored at 0.5 s. Whichever callback comes
              // second finds the key set and pays nothing.
              if (Storage::GetBool(key)) return;
              entities::Counter* counter = controller ? controller->counter : nullptr;
              {
                // The visit and its gems commit together: paid once, whatever stops the game.
                const Storage::Transaction visit;
                Storage::SetBool(key, true);
                if (counter) {
                  counter->OnCurrency(kSocialReward);
                  counter->Save();
                }
                Storage::Save();
              }
              // Outside the block above, so the event and the popup come after the transaction's
              // scope has closed. The gems are already credited by then.
              platform::Tracker::CurrencyIncome::Send(platform::Tracker::CurrencyIncomeType::social,
                                                      kSocialReward);
              if (controller && controller->popups.currency.promotion)
                controller->popups.currency.promotion->Present(kSocialReward);
            })});
}

void More::Shake(Node* button) {
  if (!button) return;
  // Repeated failures restart the shake instead of running several on one button.
  button->StopTweens(false);
  ShakeAlongX(*button);
}

}  // namespace vok::application::screens
