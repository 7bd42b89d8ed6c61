// Labels in a 16 px fixed-pitch Japanese gothic: monochrome, semi-bold (outline emboldened by half a
// pixel), no antialiasing, and an edge only when one is asked for. Glyphs are rendered once and cached.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;

namespace kit {

class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Finds the font (FindFontFile) on first use. False (after one warning naming the package to
  // install) when no font with the game's Japanese glyphs is there; labels are then not drawn.
  bool Ready();
  // Draws UTF-8 `text` with its top-left corner at (x, y) in colour 0x..RRGGBB, clipped to `target`
  // (an ARGB8888 surface). With `edge`, every pixel next to the ink (sides and corners) that is not ink
  // itself is drawn in that colour first.
  void Draw(SDL_Surface* target, int x, int y, const char* text, uint32_t rgb,
            std::optional<uint32_t> edge = std::nullopt);
  // How far right of x the label reaches: its last pixel of ink (or of edge) or its last advance,
  // whichever is further. 0 when the font is not there.
  int Width(const char* text, bool edge);

 private:
  template <typename Ink>
  void ForEachInk(int x, int y, const char* text, Ink ink);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The font file the labels use, or empty when there is none: fontconfig's Japanese gothic on the
// desktop (kit/window/font_file.cpp), the file that comes with the page (kit/web/font_file.cpp).
std::string FindFontFile();

// Decodes UTF-8 one code point at a time; malformed bytes give U+FFFD and are skipped one by one.
char32_t NextCodePoint(const char*& cursor);

}  // namespace kit
