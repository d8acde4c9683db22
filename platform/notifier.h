// Notifier: where a reminder that fell due is shown. The desktop's is DesktopNotifier; tests
// record the calls.
#pragma once

#include <string>

namespace vok::platform {

class Notifier {
 public:
  virtual ~Notifier() = default;
  // Never blocks the caller (the frame).
  virtual void Notify(std::string title, std::string body) = 0;
  // Forgets what was handed over and not yet shown.
  virtual void DropQueued() = 0;
};

}  // namespace vok::platform
