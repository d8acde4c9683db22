// PublisherLinks: the outside pages the interface's buttons open (the store rating page and the
// publisher's social pages), with the ids taken from the build settings.
#pragma once

#include <string_view>

namespace vok::application::screens {

// Contract: every call goes through the plug-in bridge's link opener (platform::Media), which
// accepts only http, https and mailto addresses; a missing id is logged and nothing opens.
class PublisherLinks {
 public:
  static constexpr std::string_view kReviewKey = "media.review";

  // Stores 1 under "media.review", then opens the application's store page.
  static void OpenReview();
  static void OpenFacebook();
  static void OpenTwitter();
  static void OpenInstagram();
  static void OpenYoutube();
};

}  // namespace vok::application::screens
