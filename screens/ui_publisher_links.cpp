// PublisherLinks: settings ids handed to the bridge. The review mark is saved before the page
// opens, since opening it usually sends the game to the background.
#include "screens/ui_publisher_links.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/storage.h"
#include "platform/media.h"
#include "platform/settings.h"

namespace vok::application::screens {

namespace {
bool HasId(const std::string& id, std::string_view network) {
  if (!id.empty()) return true;
  spdlog::warn("No {} account id in the settings; the page is not opened", network);
  return false;
}
}  // namespace

void PublisherLinks::OpenReview() {
  Storage::SetInt(kReviewKey, 1);
  Storage::Save();
  const std::string id = Settings::GetApplicationID();
  if (!HasId(id, "application")) return;
  platform::Media::OpenStore(id, Settings::GetApplicationBundle());
}

void PublisherLinks::OpenFacebook() {
  const std::string id = Settings::GetFacebookID(0);
  if (HasId(id, "Facebook")) platform::Media::OpenFacebook(id);
}

void PublisherLinks::OpenTwitter() {
  const std::string id = Settings::GetTwitterID(0);
  if (HasId(id, "Twitter")) platform::Media::OpenTwitter(id, Settings::GetTwitterName(0));
}

void PublisherLinks::OpenInstagram() {
  const std::string id = Settings::GetInstagramID(0);
  if (HasId(id, "Instagram")) platform::Media::OpenInstagram(id);
}

void PublisherLinks::OpenYoutube() {
  const std::string id = Settings::GetYoutubeID(0);
  if (HasId(id, "YouTube")) platform::Media::OpenYoutube(id);
}

}  // namespace vok::application::screens
