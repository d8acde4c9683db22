// PausePanel: what a paused run shows: the way back into the run where it stood, and the way back
// to the menu. The game screen's pause button and the back key during a run open it.
#pragma once

#include "core/application_popup.h"

namespace vok::application::popups {

// Contract:
// - Open() pauses the controller (music, track and ball stop where they are) and shows the panel.
// - OnResume() hides the panel and resumes the run; the back key taps the resume button.
// - OnMenu() leaves the run for the menu: the attempt ends as a player who gave up.
class PausePanel : public Popup {
 public:
  virtual void Open();
  virtual void OnResume();
  virtual void OnMenu();
};

}  // namespace vok::application::popups
