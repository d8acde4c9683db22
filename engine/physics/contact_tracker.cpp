// Pair bookkeeping of ContactTracker: sorted keys compared by a merge walk, so a warm step
// allocates nothing and costs O(n log n) in the pairs seen.
#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine {

void ContactTracker::Add(std::uint32_t a, std::uint32_t b, const Vec3& point, const Vec3& normal,
                         const Vec3& relativeVelocity, bool firm) {
  if (a == b) return;  // two parts of one collider never start a contact with themselves
  if (a < b)
    current_.push_back({a, b, point, normal, relativeVelocity, firm});
  else
    current_.push_back({b, a, point, -normal, -relativeVelocity, firm});
}

void ContactTracker::EndStep(std::vector<Touch>& starts) {
  order_.clear();
  for (std::uint32_t i = 0; i < current_.size(); ++i)
    order_.push_back({current_[i].Key(), i, current_[i].firm});
  // Firm points first within a pair, so the point reported is one in touch. std::sort, unlike a
  // stable sort, never allocates.
  std::sort(order_.begin(), order_.end(),
            [](const Entry& x, const Entry& y) { return x.key != y.key ? x.key < y.key : x.firm > y.firm; });
  next_.clear();
  auto old = previous_.begin();
  for (size_t i = 0; i < order_.size(); ++i) {
    const Entry& entry = order_[i];
    if (i > 0 && order_[i - 1].key == entry.key) continue;  // the pair's first point speaks for it
    while (old != previous_.end() && *old < entry.key) ++old;
    const bool wasTouching = old != previous_.end() && *old == entry.key;
    if (!entry.firm && !wasTouching) continue;
    if (!wasTouching) starts.push_back(current_[entry.index]);
    next_.push_back(entry.key);
  }
  previous_.swap(next_);
}

void ContactTracker::Forget(std::uint32_t slot) {
  std::erase_if(previous_, [slot](std::uint64_t key) {
    return static_cast<std::uint32_t>(key >> 32) == slot || static_cast<std::uint32_t>(key) == slot;
  });
}

bool ContactTracker::IsTouching(std::uint32_t a, std::uint32_t b) const {
  const Touch probe = a < b ? Touch{a, b} : Touch{b, a};
  return std::binary_search(previous_.begin(), previous_.end(), probe.Key());
}

}  // namespace engine
