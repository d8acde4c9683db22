// Ball skins and plate pictures: one design per store index, drawn as an equirectangular
// picture that wraps the sphere once (top row is the north pole, left edge faces the camera).
#pragma once

#include "tools/texgen/paint.h"

namespace texgen {

inline constexpr int kRandomIndex = 2001;  // the store's "random ball / plate" entry

Paint BallSkin(int index);
Paint PlatePicture(int index);

}  // namespace texgen
