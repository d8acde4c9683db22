// Math: draws from one std::mt19937. The single-precision helpers round through float on
// purpose: the game's tuning was done with those results.
#include "core/math.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vok {

namespace {
// Any odd constant would do: the side stream only has to differ from the main one.
constexpr std::uint32_t kSideSalt = 0x9E3779B9u;

std::mt19937& MainEngine() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
std::mt19937& SideEngine() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
std::mt19937*& Active() {
  static std::mt19937* active = &MainEngine();
  return active;
}
std::mt19937& Engine() {
  return *Active();
}
}  // namespace

void Math::Seed(std::uint32_t seed) {
  MainEngine().seed(seed);
  SideEngine().seed(seed ^ kSideSalt);
}

std::mt19937& Math::Generator() {
  return Engine();
}

Math::SideStream::SideStream() : previous_(Active()) {
  Active() = &SideEngine();
}
Math::SideStream::~SideStream() {
  Active() = previous_;
}

int Math::Random(int min, int max) {
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(Engine());
}

float Math::Random(float min, float max) {
  if (max < min) std::swap(min, max);
  if (min == max) return min;
  // uniform_real_distribution excludes its upper end; nextafter takes it in.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, INFINITY))(Engine());
}

double Math::Random(double min, double max) {
  return Random(static_cast<float>(min), static_cast<float>(max));
}

int Math::Random(std::span<const int> values) {
  return values[static_cast<std::size_t>(Random(0, static_cast<int>(values.size()) - 1))];
}

bool Math::Probably(int p) {
  return Random(0, 100) < p;
}

bool Math::Probably(double p) {
  return Random(0.0f, 100.0f) < p;
}

int Math::Chance(double p) {
  return Probably(p) ? 1 : -1;
}

double Math::Cos(double v) {
  return std::cos(static_cast<float>(v));
}
double Math::Sin(double v) {
  return std::sin(static_cast<float>(v));
}
double Math::Atan2(double y, double x) {
  return std::atan2(static_cast<float>(y), static_cast<float>(x));
}
double Math::Pow(double v, double p) {
  return std::pow(static_cast<float>(v), static_cast<float>(p));
}
double Math::Floor(double v) {
  return std::floor(static_cast<float>(v));
}

float Math::Lerp(float min, float max, float t) {
  return min + (max - min) * Range(t, 0.0f, 1.0f);
}

double Math::Rad2Deg(double radians) {
  return radians * (180.0 / std::numbers::pi);
}
double Math::Deg2Rad(double degrees) {
  return degrees * (std::numbers::pi / 180.0);
}

float Math::Round(float v) {
  return std::nearbyint(v);
}

}  // namespace vok
