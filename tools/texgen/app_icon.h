// The application icon for the desktop's menus and the store listing: the ball on the track
// in front of an enemy block, drawn afresh at each size so that small icons stay sharp.
#pragma once

#include "tools/texgen/paint.h"

namespace texgen {

Paint AppIcon(int size);

}  // namespace texgen
