// Process popup: show and hide animations, the song entry points and the cache routine, which
// advances once per frame in Update.
#include "screens/process_popup.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "core/controller.h"
#include "core/text_node.h"
#include "engine/io/web_requests.h"
#include "platform/ad.h"
#include "platform/internet.h"
#include "platform/services.h"
#include "songs/controller_songs.h"

namespace vok::application::popups {

// The whole part of p is tested first, so 1.0 reads "Done!" rather than "100%". Below that the
// percentage is rounded down: 0.999 gives "99%", never a premature 100.
std::string Process::ProgressText(float p) {
  if (static_cast<int>(p) == 1) return "Done!";
  return std::to_string(static_cast<int>(std::floor(p * 100.0f))) + "%";
}

bool Process::CustomShow() {
  if (background) {
    background->Create(false);
    background->StopTweens(false);
    background->Sequence({background->Fade(0, 0)});
    // With isLoaded still false the dimmer stays at alpha 0. The flag is set just below, so later
    // shows fade it in over 0.2 s.
    if (isLoaded) background->Sequence({background->Fade(0.2f, 1)});
  }
  isLoaded = true;
  if (decoration) {
    decoration->Create(false);
    decoration->StopTweens(false);
    decoration->Sequence({decoration->Fade(0, 1), decoration->Scale(0, 1.2f), decoration->Rotate(0, 0)});
    decoration->Sequence({decoration->Scale(0.2f, 1).SetEase(engine::Ease::IN_OUT_SINE)});
    decoration->Sequence({decoration->RotateBy(1, -100), decoration->Loops()});
  }
  // Paired with the Display in CustomHide; whoever takes the popup down without that hide has to
  // bring the banner back itself.
  platform::Ad::Hide(platform::Ad::Type::BANNER);
  return false;
}

bool Process::CustomHide() {
  if (background) background->Sequence({background->Fade(0.2f, 0)});
  if (decoration) decoration->Sequence({decoration->Scale(0.2f, 0)});
  if (texts.process) texts.process->Destroy(false);
  platform::Ad::Display(platform::Ad::Type::BANNER);
  // The 0.3 s wait outlasts the 0.2 s fade and shrink above, so the node is destroyed only after
  // they have played out.
  Sequence({Name("tween.hide"), Delay(0.3f), Finish([this] {
              Destroy(true);
              OnHide();
            })});
  return true;
}

void Process::Show(Type type, SongAction action, int id, std::string link) {
  if (type != Type::LOADING && type != Type::DOWNLOAD) return;
  if (states.create) return;
  // Blanked before the popup appears, so a percentage left from an earlier download is not seen.
  if (texts.process) {
    texts.process->Create(false);
    texts.process->SetData(std::vector<std::string>{""});
  }
  if (type == Type::LOADING) {
    // A packaged song needs no fetch: the link itself comes back as the path. This branch returns,
    // which is why both branches may move from action and link.
    Show([this, action = std::move(action), link = std::move(link)]() mutable {
      Sequence({Delay(0.15f), Finish([action = std::move(action), link] {
                  if (action) action(true, link);
                })});
    });
    return;
  }
  Show([this, action = std::move(action), id, link = std::move(link)]() mutable {
    const ResouceDownloadWithCache* downloads =
        cache ? cache
              : (controller && controller->controllers.songs ? controller->controllers.songs->downloadCache()
                                                             : nullptr);
    // Answers like a failed download, true with an empty path, so callers must test the path and
    // not the flag.
    if (!downloads) {
      spdlog::error("Process popup: no download cache in the scene; {} is not fetched", link);
      if (action) action(true, "");
      return;
    }
    // Only starts the work; Update has to keep stepping routine_ for progress and the answer to
    // arrive. Assigning here drops any routine still held.
    routine_ = downloads->LoadFromCacheOrDownload(
        link, id, ResouceDownloadWithCache::CachingType::AUDIO, [this](float p) { SetProgress(p); },
        [this, action = std::move(action)](const engine::WebRequest*, const std::string& path) mutable {
          // The action runs from this sequence and not inside the cache's callback, and the last
          // progress text stays up for 0.1 s more.
          Sequence({Delay(0.1f), Finish([action = std::move(action), path] {
                      if (action) action(true, path);
                    })});
        });
  });
}

void Process::Show(Type type, Result action, std::string parameter) {
  if (type == Type::PROMOTION) {
    if (action) action(platform::Internet::Status() != platform::Internet::Type::NONE);
    return;
  }
  if (type != Type::SERVICES) return;
  if (platform::Internet::Status() == platform::Internet::Type::NONE) {
    if (action) action(false);
    return;
  }
  if (platform::Services::State()) {
    platform::Services::ShowLeaderboards({});
    if (action) action(true);
    return;
  }
  // The sign-in may take its time: the popup covers it, and gives up after 5 s.
  Show([this, action = std::move(action)]() mutable {
    // Both the answer and the timer below can end the wait. If the services answer after 2 s, this
    // hides the popup, and at 5 s the timer finds it gone and drops the action.
    platform::Services::ShowLeaderboards([this](bool) { Hide(); });
    Hide(kServicesWait, [action = std::move(action)]() mutable {
      if (action) action(false);
    });
  });
}

void Process::Hide(double pause, Action action) {
  Sequence({Delay(static_cast<float>(pause)), Finish([this, action = std::move(action)]() mutable {
              // Checked when the pause ends, not when it starts, because the popup may have been
              // hidden meanwhile; the action is then dropped without being called.
              if (!states.create) return;
              Hide(std::move(action));
            })});
}

void Process::SetProgress(float p) {
  if (texts.process) texts.process->SetData(std::vector<std::string>{ProgressText(p)});
}

void Process::Update() {
  Popup::Update();
  // False from MoveNext means the routine has ended. It is freed only after MoveNext has returned,
  // and the null test keeps idle frames from stepping it.
  if (routine_ && !routine_->MoveNext()) routine_.reset();
}

}  // namespace vok::application::popups
