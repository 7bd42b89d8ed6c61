// PNG pictures, decoded with libpng's sequential reader into straight-alpha 0xAARRGGBB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

constexpr int kMaxPictureSide = 4096;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB, straight (not premultiplied) alpha
};

// Decodes a PNG file of any colour type and depth. A picture without an alpha channel (and without a
// tRNS chunk) treats pure black as transparent. On failure returns nothing and sets `why`.
std::optional<Image> DecodePngFile(const std::string& path, std::string* why);
std::optional<Image> DecodePngMemory(const uint8_t* data, size_t size, std::string* why);

}  // namespace kit
