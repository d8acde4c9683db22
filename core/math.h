// Math: the game's random draws, percentage chances and the single-precision helpers its rules
// are written in. The random source is one seedable generator (`--seed`), injectable for tests.
#pragma once

#include <cstdint>
#include <random>
#include <span>

namespace vok {

class Math {
 public:
  // Reseeds the one generator; unseeded it starts from the device's entropy.
  static void Seed(std::uint32_t seed);
  [[nodiscard]] static std::mt19937& Generator();

  // While one is alive every draw comes from a second generator, seeded with the first: the
  // player's own progress (a new mission) then never shifts the draws that compose the levels.
  class SideStream {
   public:
    SideStream();
    ~SideStream();
    SideStream(const SideStream&) = delete;
    SideStream& operator=(const SideStream&) = delete;

   private:
    std::mt19937* previous_;
  };

  // Both ends included; a reversed range is read the right way round.
  [[nodiscard]] static int Random(int min, int max);
  [[nodiscard]] static float Random(float min, float max);
  [[nodiscard]] static double Random(double min, double max);
  // A uniformly chosen element; the list must not be empty.
  [[nodiscard]] static int Random(std::span<const int> values);

  // r drawn from the 101 integers 0..100, true when r < p: Probably(100) fails once in 101.
  [[nodiscard]] static bool Probably(int p);
  // r drawn from [0, 100], true when r < p.
  [[nodiscard]] static bool Probably(double p);
  // 1 when a draw from [0, 100] is below p, else -1.
  [[nodiscard]] static int Chance(double p);

  template <class T>
  [[nodiscard]] static constexpr T Abs(T v) {
    return v < 0 ? -v : v;
  }
  template <class T>
  [[nodiscard]] static constexpr T Min(T a, T b) {
    return b < a ? b : a;
  }
  template <class T>
  [[nodiscard]] static constexpr T Max(T a, T b) {
    return a < b ? b : a;
  }
  template <class T>
  [[nodiscard]] static constexpr T Range(T num, T min, T max) {
    return num < min ? min : (num > max ? max : num);
  }

  [[nodiscard]] static double Cos(double v);
  [[nodiscard]] static double Sin(double v);
  [[nodiscard]] static double Atan2(double y, double x);
  [[nodiscard]] static double Pow(double v, double p);
  [[nodiscard]] static double Floor(double v);
  // t clamped to [0, 1] first; single precision.
  [[nodiscard]] static float Lerp(float min, float max, float t);
  [[nodiscard]] static double Rad2Deg(double radians);
  [[nodiscard]] static double Deg2Rad(double degrees);
  // Nearest integer, halves to the even neighbour.
  [[nodiscard]] static float Round(float v);
};

}  // namespace vok
