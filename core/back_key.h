// BackKey: where the back key (Escape, a phone's back) goes. The topmost shown screen or popup
// is asked first; what the key does there is that panel's OnBack(), by default a tap of the
// button the panel names as its way back (its close button), and a panel without one lets the
// key pass to the panel below. So the key closes the popup on top, or does what the shown
// screen's close button does, and on a screen with no way back (the menu) does nothing.
#pragma once

namespace engine {
class Scene;
}

namespace vok {

namespace entities {
class Button;
}

// Sends this frame's back key down the shown panels, topmost first, until one takes it:
// canvases by sorting order, highest first, and inside one the panel drawn last first, as taps
// are hit. True when one took it. Ignored (logged) while an ad holds the game's time at 0.
bool SendBackKey(engine::Scene& scene);

// Taps `button` as a finger would, when a finger could now (shown, taking taps, not switched off
// by its canvas group). True either way: a panel whose way back has not come in yet keeps the
// key rather than let it reach the panel below.
bool TapForBack(entities::Button& button);

}  // namespace vok
