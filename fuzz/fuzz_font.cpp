// Fuzz target: the font loader and its glyph baking, on a font file as a damaged install leaves it.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/font.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto font = engine::Font::FromMemory(std::vector<unsigned char>(data, data + size), "fuzz");
  if (!font) return 0;
  std::vector<engine::GlyphQuad> quads;
  engine::Font::Layout(font->AtlasFor(20), "PLAY 0123 ?", 20, {0, 0, 400, 100}, engine::Text::Align::CENTER,
                       quads);
  return 0;
}
