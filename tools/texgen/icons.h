// Interface icons: gem, star, busy spinner and the six present pictures.
#pragma once

#include "tools/texgen/paint.h"

namespace texgen {

Paint Gem();
Paint Star();
Paint Spinner();
Paint Present(int variant);  // 1..6

}  // namespace texgen
