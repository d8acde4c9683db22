// texgen: writes every generated picture under the Textures folder given on the command line.
// The output is committed; run it again only when a design here changes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/texgen/app_icon.h"
#include "tools/texgen/ball_skins.h"
#include "tools/texgen/icons.h"

namespace {

// Draws the pictures and saves them as PNG files, in one of two modes: the full set under a
// Textures folder, or just the application icon at the sizes asked for. Both send each picture
// through Write, which makes the folder it needs. A failed write does not stop the others; it
// turns the exit code to 1 at the end, while bad arguments give 2. The ranges include both ends,
// and their numbers become file names.
constexpr int kFirstBall = 2001, kLastBall = 2040;
constexpr int kFirstPlate = 2001, kLastPlate = 2020;

bool Write(const texgen::Paint& paint, const std::filesystem::path& file) {
  std::error_code ec;
  // The error code keeps this from throwing on a file system error. It is not read, because a
  // folder that could not be made shows up as a failed Save.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (!paint.Save(file.string())) {
    std::fprintf(stderr, "texgen: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

// The application icon in each size asked for, laid out as the hicolor theme's apps folders.
int WriteAppIcons(const std::filesystem::path& themeRoot, const std::string& name, int sizeCount,
                  char** sizes) {
  bool ok = sizeCount > 0;
  for (int i = 0; i < sizeCount; ++i) {
    // atoi gives 0 for text that is no number, so the range check refuses that too. Icons for
    // earlier sizes are already written by then.
    const int size = std::atoi(sizes[i]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "texgen: icon size '%s' is not between 16 and 1024\n", sizes[i]);
      return 2;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    // The &= evaluates its right side even after a failure, so the remaining sizes are still
    // written.
    ok &= Write(texgen::AppIcon(size), themeRoot / folder / "apps" / (name + ".png"));
  }
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Tested before the argument count below, which would refuse this longer form. The sizes start
  // at argv[4].
  if (argc >= 4 && std::string(argv[1]) == "--app-icons")
    return WriteAppIcons(argv[2], argv[3], argc - 4, argv + 4);
  if (argc != 2) {
    std::fprintf(
        stderr,
        "usage: texgen <content>/Textures\n       texgen --app-icons <hicolor folder> <name> <size>...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = true;
  for (int i = kFirstBall; i <= kLastBall; ++i)
    ok &= Write(texgen::BallSkin(i), out / "Balls" / (std::to_string(i) + ".png"));
  for (int i = kFirstPlate; i <= kLastPlate; ++i) {
    // Drawn once and saved twice: as the picture in Plates and as 0.png in the plate's own
    // Platform folder.
    const texgen::Paint plate = texgen::PlatePicture(i);
    ok &= Write(plate, out / "Plates" / (std::to_string(i) + ".png"));
    ok &= Write(plate, out / "Platform" / std::to_string(i) / "0.png");
  }
  ok &= Write(texgen::Gem(), out / "gem.png");
  ok &= Write(texgen::Star(), out / "star.png");
  ok &= Write(texgen::Spinner(), out / "spinner.png");
  for (int i = 1; i <= 6; ++i)
    ok &= Write(texgen::Present(i), out / ("present." + std::to_string(i) + ".png"));
  ok &= Write(texgen::WheelSegment(), out / "UI" / "wheel_segment.png");
  ok &= Write(texgen::WheelPointer(), out / "UI" / "wheel_pointer.png");
  ok &= Write(texgen::WheelIcon(), out / "UI" / "wheel.png");
  ok &= Write(texgen::WheelSegment(), out / "UI" / "wheel_segment.png");
  ok &= Write(texgen::WheelPointer(), out / "UI" / "wheel_pointer.png");
  ok &= Write(texgen::WheelIcon(), out / "UI" / "wheel.png");
  return ok ? 0 : 1;
}
