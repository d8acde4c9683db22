// Process: the one please-wait popup; see screens/process_popup.h.
#pragma once

#include "screens/process_popup.h"
