// uigen: the interface's icons, white shapes with a soft darker rim so that the buttons' colours
// show through them and they still read at thumb size. Drawn with the picture generator's painter.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/texgen/paint.h"

namespace {

using texgen::Circle;
using texgen::Paint;
using texgen::Polygon;
using texgen::RoundedBox;

constexpr float kPi = 3.14159265f;
const texgen::Rgba kWhite{1, 1, 1, 1};
const texgen::Rgba kRim{0, 0, 0, 0.22f};

float Union(float a, float b) {
  return std::min(a, b);
}
float Cut(float a, float b) {
  return std::max(a, -b);
}

// Ring of thickness `t` around radius r.
float Ring(float x, float y, float cx, float cy, float r, float t) {
  return std::abs(Circle(x, y, cx, cy, r)) - t / 2;
}

// Each shape is drawn twice: a rim a little larger and shifted down, then the white face.
template <class Shape>
Paint Icon(Shape shape) {
  Paint p(256, 256);
  p.Fill([&](float x, float y) { return shape(x, y - 6) - 5; }, kRim);
  p.Fill(shape, kWhite);
  p.BleedEdges();
  return p;
}

Paint Shop() {
  return Icon([](float x, float y) {
    const float bag = RoundedBox(x, y, 128, 150, 84, 70, 18);
    const float handle = Cut(Ring(x, y, 128, 84, 42, 16), RoundedBox(x, y, 128, 130, 90, 46, 0));
    const float slot = Circle(x, y, 128, 150, 14);
    return Union(Cut(bag, slot), handle);
  });
}

Paint Music() {
  return Icon([](float x, float y) {
    const float left = Circle(x, y, 82, 188, 34);
    const float right = Circle(x, y, 178, 168, 34);
    const float stemLeft = RoundedBox(x, y, 108, 118, 9, 72, 4);
    const float stemRight = RoundedBox(x, y, 204, 98, 9, 72, 4);
    const float beam = Polygon(x, y, {99, 40, 213, 18, 213, 52, 99, 74});
    return Union(Union(Union(left, right), Union(stemLeft, stemRight)), beam);
  });
}

Paint Gear() {
  return Icon([](float x, float y) {
    const float dx = x - 128, dy = y - 128;
    const float angle = std::atan2(dy, dx);
    const float radius = std::sqrt(dx * dx + dy * dy);
    // Eight teeth: the outline's radius steps between two values with softened corners.
    const float tooth = std::cos(angle * 8);
    const float outer = 84 + 20 * std::clamp(tooth * 2.5f, -1.0f, 1.0f);
    return Cut(radius - outer, Circle(x, y, 128, 128, 34));
  });
}

Paint Hand() {
  // A pointing hand: the index finger up at the left edge, the other fingers curled to its right.
  return Icon([](float x, float y) {
    const float finger = RoundedBox(x, y, 92, 88, 22, 66, 22);
    const float palm = RoundedBox(x, y, 140, 182, 64, 52, 34);
    const float curled =
        Union(Union(Circle(x, y, 134, 140, 22), Circle(x, y, 170, 144, 22)), Circle(x, y, 200, 156, 18));
    const float thumb = RoundedBox(x, y, 72, 196, 16, 28, 16);
    return Union(Union(finger, palm), Union(curled, thumb));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uigen <content>/Textures/UI\n");
    return 2;
  }
  const std::string out = argv[1];
  struct Picture {
    const char* name;
    Paint (*draw)();
  };
  const Picture pictures[] = {{"shop", Shop}, {"music", Music}, {"gear", Gear}, {"hand", Hand}};
  int failures = 0;
  for (const Picture& picture : pictures) {
    const std::string path = out + "/" + picture.name + ".png";
    if (!picture.draw().Save(path)) {
      std::fprintf(stderr, "uigen: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
