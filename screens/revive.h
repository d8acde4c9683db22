// Revive: the offer to continue a lost run; see screens/screen_revive.h.
#pragma once

#include "screens/screen_revive.h"
