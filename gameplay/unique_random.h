// UniqueRandom: a shuffled run of consecutive numbers handed out one by one, so a stretch of
// track never repeats the previous stretch's decoration until every one has been used.
#pragma once

#include <vector>

namespace vok::application::misc {

// Built with (min, max) it holds the `max` numbers min, min + 1, ..., min + max - 1: so
// UniqueRandom(0, n - 1) holds 0 .. n - 2. GetNext() returns them in shuffled order and
// reshuffles once all were returned. Draws come from vok::Math's seedable generator.
class UniqueRandom {
 public:
  UniqueRandom() = default;
  UniqueRandom(int min, int max);

  // The next number; an empty sequence (max <= 0) logs once and returns `min`.
  [[nodiscard]] int GetNext();
  [[nodiscard]] bool empty() const { return numbers.empty(); }

  std::vector<int> numbers;
  int index = 0;

 private:
  void Shuffle();
  int min_ = 0;
  bool warned_ = false;
};

}  // namespace vok::application::misc
