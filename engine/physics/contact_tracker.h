// ContactTracker: turns the collider pairs seen touching after each step into contact starts, so a
// pair that stays in touch reports once until it has separated. A pair starts when it is firmly
// in touch and lasts while it is at least near, so a ball chattering on a block by a millimetre
// is one contact. Bullet-free, so the bookkeeping can be reasoned about (and tested) on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

class ContactTracker {
 public:
  // Colliders are named by their world slot. `normal` points from b towards a;
  // `relativeVelocity` is b's velocity minus a's.
  struct Touch {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    Vec3 relativeVelocity{0, 0, 0};
    bool firm = true;  // in touch, not only near
    [[nodiscard]] std::uint64_t Key() const { return (std::uint64_t{a} << 32) | b; }
  };

  // Collects the pairs touching after one step; the same pair may be added many times.
  void BeginStep() { current_.clear(); }
  void Add(std::uint32_t a, std::uint32_t b, const Vec3& point, const Vec3& normal,
           const Vec3& relativeVelocity = Vec3(0), bool firm = true);
  // Appends to `starts` every pair firmly touching in this step that was not touching after the
  // last one, and makes this step's touching pairs the ones to compare against next time.
  void EndStep(std::vector<Touch>& starts);

  // The collider left the world: its pairs count as separated, so touching again is a new start.
  void Forget(std::uint32_t slot);
  [[nodiscard]] bool IsTouching(std::uint32_t a, std::uint32_t b) const;
  [[nodiscard]] std::size_t touchingPairs() const { return previous_.size(); }

 private:
  struct Entry {  // what sorting needs of a Touch, kept small so sorting is cheap
    std::uint64_t key;
    std::uint32_t index;
    bool firm;
  };
  std::vector<Touch> current_;
  std::vector<Entry> order_;
  std::vector<std::uint64_t> previous_;  // sorted keys
  std::vector<std::uint64_t> next_;      // kept to reuse its memory
};

}  // namespace engine
