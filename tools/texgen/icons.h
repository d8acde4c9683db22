// Interface icons: gem, star, busy spinner, the six present pictures and the lucky wheel's parts.
#pragma once

#include "tools/texgen/paint.h"

namespace texgen {

Paint Gem();
Paint Star();
Paint Spinner();
Paint Present(int variant);  // 1..6
Paint WheelSegment();        // one white eighth of the disc, pointing up from the centre
Paint WheelPointer();        // points down
Paint WheelIcon();

}  // namespace texgen
