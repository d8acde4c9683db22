// Layer masks: one bit per physics layer (0..31), as queries and the collision matrix use them.
#pragma once

#include <cstdint>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// Layers outside 0..31 are in no mask.
[[nodiscard]] constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace engine
