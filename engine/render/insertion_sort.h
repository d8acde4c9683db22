// StableInsertionSort: a stable sort that needs no scratch memory, for the short lists the
// renderer orders every frame (cameras, canvases). std::stable_sort takes a heap buffer per call.
#pragma once

#include <algorithm>
#include <iterator>

namespace engine {

// Sorts [first, last) by `less`, keeping equal elements in their order. Quadratic in the worst
// case: meant for lists of tens, not thousands.
template <class Iterator, class Less>
void StableInsertionSort(Iterator first, Iterator last, Less less) {
  if (first == last) return;
  for (Iterator it = std::next(first); it != last; ++it) {
    // After every equal element already placed, so ties keep their order.
    const Iterator at = std::upper_bound(first, it, *it, less);
    std::rotate(at, it, std::next(it));
  }
}

}  // namespace engine
