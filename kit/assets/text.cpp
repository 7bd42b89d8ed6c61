/*
 * Draws UTF-8 labels into a 32-bit SDL surface with one FreeType font, and measures them. Draw and
 * Width both pass through Ready, which opens the font on first use, before they ask for a glyph.
 * ForEachInk then walks the text for both: NextCodePoint decodes a character, Render fetches its
 * ink map from the cache or makes it, and each pixel of ink goes to the caller's callback.
 */
#include "kit/assets/text.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "kit/warn.h"

namespace kit {
namespace {

constexpr int kPixelSize = 16;
constexpr int kBaseline = 14;     // the baseline lies 14 px below the label's top
constexpr FT_Pos kEmbolden = 32;  // half a pixel, in 26.6 units
constexpr char32_t kJapaneseProbe[] = {U'敵', U'避', U'あ', U'ス'};
constexpr const char* kFontPackage = "fonts-ipafont-gothic";

struct Glyph {
  int left = 0;  // from the pen position
  int top = 0;   // rows above the baseline
  int width = 0;
  int rows = 0;
  int advance = 0;            // in whole pixels
  std::vector<uint8_t> bits;  // one byte per pixel, 1 = ink
};

}  // namespace

struct TextRenderer::Impl {
  bool tried = false;
  bool ready = false;
  std::string fontFile;
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::unordered_map<char32_t, Glyph> cache;

  ~Impl() {
    // The face goes first: closing the library destroys its faces too. This also frees what a
    // failed Open left behind.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  bool Open() {
    tried = true;
    fontFile = FindFontFile();
    if (fontFile.empty()) {
      WarnOnce("font", std::string("no font found; labels are not drawn (install ") + kFontPackage + ")");
      return false;
    }
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
      WarnOnce("font",
               "cannot read the font " + fontFile + "; labels are not drawn (install " + kFontPackage + ")");
      return false;
    }
    // fontconfig always answers with some font: make sure this one can write the game's lines.
    for (char32_t c : kJapaneseProbe) {
      // Index 0 is the font's missing-glyph box.
      if (FT_Get_Char_Index(face, c) == 0) {
        WarnOnce("font", "the font " + fontFile + " has no Japanese glyphs; labels are not drawn (install " +
                             kFontPackage + ")");
        return false;
      }
    }
    return true;
  }

  const Glyph& Render(char32_t c) {
    auto it = cache.find(c);
    if (it != cache.end()) return it->second;
    Glyph g;
    // Embedded bitmaps are refused because only an outline can be emboldened below.
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0) {
      FT_GlyphSlot slot = face->glyph;
      // Rounds 26.6 units to the nearest pixel: 544 (8.5 px) gives (544 + 32) >> 6 = 9.
      g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, kEmbolden);
      if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0) {
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.bits.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y) {
          // Rows lie `pitch` bytes apart, eight pixels to a byte, leftmost in the high bit: x = 10
          // reads bit 5 of row[1].
          const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
          for (int x = 0; x < g.width; ++x)
            g.bits[static_cast<size_t>(y) * g.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
      }
    }
    // A glyph that failed to load is cached too, with no ink and no advance, so it is not tried
    // again. The reference survives later insertions, as unordered_map never moves its elements.
    return cache.emplace(c, std::move(g)).first->second;
  }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}
TextRenderer::~TextRenderer() = default;

bool TextRenderer::Ready() {
  // Open sets `tried` before anything can fail, so a missing font is looked for only once.
  if (!impl_->tried) impl_->ready = impl_->Open();
  return impl_->ready;
}

// Calls `ink(px, py)` for every pixel of ink of `text` placed at (x, y), in drawing order.
template <typename Ink>
void TextRenderer::ForEachInk(int x, int y, const char* text, Ink ink) {
  int pen = x;
  const char* cursor = text;
  while (*cursor) {
    const Glyph& g = impl_->Render(NextCodePoint(cursor));
    const int originX = pen + g.left;
    // With y = 100 and top = 12, the glyph's first row lands on 102.
    const int originY = y + kBaseline - g.top;
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col) {
        if (g.bits[static_cast<size_t>(row) * g.width + col]) ink(originX + col, originY + row);
      }
    }
    pen += g.advance;
  }
}

void TextRenderer::Draw(SDL_Surface* target, int x, int y, const char* text, uint32_t rgb,
                        std::optional<uint32_t> edge) {
  if (!text || !Ready()) return;
  auto* pixels = static_cast<uint32_t*>(target->pixels);
  const int stride = target->pitch / 4;
  // Opaque, in the target's own byte order.
  auto map = [&](uint32_t colour) {
    return SDL_MapRGB(target->format, static_cast<Uint8>(colour >> 16), static_cast<Uint8>(colour >> 8),
                      static_cast<Uint8>(colour));
  };
  auto put = [&](int px, int py, uint32_t pixel) {
    // Clipping is done pixel by pixel, so a label may start or end outside the surface.
    if (px >= 0 && px < target->w && py >= 0 && py < target->h) {
      pixels[static_cast<ptrdiff_t>(py) * stride + px] = pixel;
    }
  };
  // The edge goes first, all round each pixel of ink; the ink then covers what of it falls on ink.
  if (edge) {
    const uint32_t edgePixel = map(*edge);
    ForEachInk(x, y, text, [&](int px, int py) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) put(px + dx, py + dy, edgePixel);
      }
    });
  }
  const uint32_t inkPixel = map(rgb);
  // A second walk over the whole label: drawn glyph by glyph, the edge of one could overwrite the
  // ink of the one before.
  ForEachInk(x, y, text, [&](int px, int py) { put(px, py, inkPixel); });
}

int TextRenderer::Width(const char* text, bool edge) {
  if (!text || !Ready()) return 0;
  int right = 0;
  // `right` is exclusive: ink at px = 7 gives 8, or 9 with an edge.
  ForEachInk(0, 0, text, [&](int px, int) { right = std::max(right, px + 1 + (edge ? 1 : 0)); });
  int advance = 0;
  // Trailing spaces have no ink and count only through their advance.
  for (const char* cursor = text; *cursor;) advance += impl_->Render(NextCodePoint(cursor)).advance;
  return std::max(right, advance);
}

// At the terminator this returns 0 and steps past it, so callers test *cursor first.
char32_t NextCodePoint(const char*& cursor) {
  const auto* p = reinterpret_cast<const unsigned char*>(cursor);
  const unsigned char lead = p[0];
  int length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    cursor += 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    cursor += 1;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    // The terminating zero fails this test too, so a sequence cut short is never read past the end
    // of the text.
    if ((p[i] & 0xC0) != 0x80) {
      cursor += 1;
      return 0xFFFD;
    }
    // Each following byte adds six bits: E3 81 82 goes 0x3, 0xC1, 0x3042 (あ).
    c = (c << 6) | (p[i] & 0x3F);
  }
  cursor += length;
  return c;
}

}  // namespace kit
