/*
 * Draws a UTF-8 string as pixel letters in IPAGothic. RenderText looks up the font file, decodes
 * the string into code points and walks them twice: one pass adds up the width and rejects
 * characters the font lacks, the other paints one-bit glyphs on a canvas of that size. The rim
 * goes on before the enlargement, so it grows with the letters. Face releases the FreeType handles
 * on return and on a throw alike.
 */
#include "tools/asset_maker/text_render.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include <memory>
#include <stdexcept>
#include <vector>
#include FT_FREETYPE_H

namespace art {
namespace {

constexpr const char* kFamily = "IPAGothic";

std::string FindFontFile() {
  if (!FcInit()) throw std::runtime_error("fontconfig could not start");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja"));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* family = nullptr;
  FcChar8* path = nullptr;
  // fontconfig answers with some font even when IPAGothic is missing: accept only IPAGothic itself, under
  // whichever of its names (English or Japanese) comes first.
  bool isIpaGothic = false;
  for (int i = 0; match && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
    isIpaGothic = isIpaGothic || std::string(reinterpret_cast<char*>(family)) == kFamily;
  // `path` points into `match`, so its text must be copied before the match is destroyed.
  if (isIpaGothic && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
    file = reinterpret_cast<char*>(path);
  if (match) FcPatternDestroy(match);
  if (file.empty())
    throw std::runtime_error("the font IPAGothic was not found (Debian package fonts-ipafont-gothic)");
  return file;
}

// The lead byte tells how many bytes follow, and each of those adds six bits. For E3 81 82,
// `extra` is 2 and the lead leaves 3; 3 × 64 + 1 is 0xC1, and 0xC1 × 64 + 2 is 0x3042. Malformed
// bytes are not rejected.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (s[i + k] & 0x3F);
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

}  // namespace

Canvas RenderText(const std::string& utf8, int pixelSize, int scale, Colour fill, Colour rim) {
  // Looked up once per run; a search that throws leaves it unset, so the next call searches again.
  static const std::string fontFile = FindFontFile();
  Face f;
  if (FT_Init_FreeType(&f.library) != 0 || FT_New_Face(f.library, fontFile.c_str(), 0, &f.face) != 0 ||
      FT_Set_Pixel_Sizes(f.face, 0, pixelSize) != 0)
    throw std::runtime_error("FreeType could not open " + fontFile);
  const std::vector<char32_t> text = DecodeUtf8(utf8);
  // Metrics come in 1/64 pixel, hence the shift by 6. The descender is negative, so subtracting it
  // adds its depth: 14 - (-2) makes 16 rows.
  const int ascender = static_cast<int>(f.face->size->metrics.ascender >> 6);
  const int height = ascender - static_cast<int>(f.face->size->metrics.descender >> 6);
  int width = 0;
  for (char32_t c : text) {
    // Index 0 is the missing-glyph box, which would otherwise load without an error.
    if (FT_Get_Char_Index(f.face, c) == 0)
      throw std::runtime_error("IPAGothic lacks a character of: " + utf8);
    if (FT_Load_Char(f.face, c, FT_LOAD_DEFAULT) != 0)
      throw std::runtime_error("FreeType failed on: " + utf8);
    width += static_cast<int>(f.face->glyph->advance.x >> 6);
  }
  // One art pixel of room on every side for the rim.
  Canvas art(width + 2, height + 2);
  int penX = 1;
  for (char32_t c : text) {
    if (FT_Load_Char(f.face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
      throw std::runtime_error("FreeType failed on: " + utf8);
    const FT_GlyphSlot g = f.face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    for (unsigned row = 0; row < bm.rows; ++row) {
      // One bit a pixel, highest bit first: column 10 is bit 0x20 of byte 1. The baseline lies at
      // row 1 + ascender, and bitmap_top counts upwards from it.
      const unsigned char* line = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col)
        if (line[col / 8] & (0x80 >> (col % 8)))
          art.Set(penX + g->bitmap_left + static_cast<int>(col),
                  1 + ascender - g->bitmap_top + static_cast<int>(row), fill);
    }
    penX += static_cast<int>(g->advance.x >> 6);
  }
  if (rim != kClear) Outline(art, rim);
  return ScaleUp(art, scale);
}

}  // namespace art
