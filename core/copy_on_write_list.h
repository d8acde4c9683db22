// CopyOnWriteList: a list of listeners that can be walked while the listeners change it. A walk
// holds a snapshot of the list; a change made while a snapshot is held copies the list once, so
// the walk in progress keeps seeing the old one and a walk with no change costs no allocation.
#pragma once

#include <memory>
#include <vector>

namespace vok {

template <class T>
class CopyOnWriteList {
 public:
  using Snapshot = std::shared_ptr<const std::vector<T>>;

  // Valid, unchanged and keeping its items alive until released, whatever happens to the list.
  [[nodiscard]] Snapshot Read() const { return items_; }
  // The list to change in place; a copy first while any snapshot of it is held.
  [[nodiscard]] std::vector<T>& Write() {
    if (items_.use_count() > 1) items_ = std::make_shared<std::vector<T>>(*items_);
    return *items_;
  }
  [[nodiscard]] const std::vector<T>& Items() const { return *items_; }

 private:
  std::shared_ptr<std::vector<T>> items_ = std::make_shared<std::vector<T>>();
};

}  // namespace vok
