// TrackAttribution on the desktop: the service's calls become log lines; the seven-day
// milestones are real, measured on the stored install stamp.
#include "platform/track_attribution.h"

#include <spdlog/spdlog.h>

#include "core/debug.h"
#include "core/storage.h"
#include "core/times.h"
#include "platform/settings.h"
#include "platform/track_counter.h"

namespace vok::platform {

namespace {
// Turns attribution calls into log lines and a list of sent events that tests or callers can read
// back. Both FireEvent forms end in Send, which logs the name and appends to sent_. Connect
// empties that list, so it has to run before CheckMilestones, whose events would otherwise be lost
// from it.
constexpr int kSevenDaysLessOneSecond = 604799;
}

void TrackAttribution::Connect() {
  sent_.clear();
  connected_ = true;
  Debug::Log("Attribution: started for app {} with key {} (debug {})",
             Debug::Mask(Settings::GetApplicationID()), Debug::Mask(Settings::GetAttributionKey()),
             Debug::IsEnabled() ? "on" : "off");
}

void TrackAttribution::FireEvent(std::string_view key, std::string_view value) {
  Send(key, {{std::string(key), std::string(value)}});
}

void TrackAttribution::FireEvent(std::string_view key) {
  Send(key, {});
}

void TrackAttribution::Send(std::string_view name, EventParameters values) {
  Debug::Log("Attribution: event {}", name);
  sent_.push_back({std::string(name), std::move(values)});
}

void TrackAttribution::CheckMilestones() {
  // A stored 0 counts as "no stamp yet"; saving at once keeps the first start's time even if the
  // app ends abruptly.
  if (Storage::GetInt("session.time") == 0) {
    Storage::SetInt("session.time", Times::Now());
    Storage::Save();
  }
  const long long sinceInstall = static_cast<long long>(Times::Now()) - Storage::GetInt("session.time");
  // 604799 is 7 * 86400 - 1, so that second still counts and 604800 does not.
  if (sinceInstall > kSevenDaysLessOneSecond) return;
  const int session = TrackCounter::GetCounter(TrackCounter::CountType::session);
  if (session == 8)
    FireEvent("7day_session9");
  else if (session == 7)
    FireEvent("7day_session8");
}

}  // namespace vok::platform
