// PNG pictures, decoded with libpng's sequential reader into straight-alpha 0xAARRGGBB pixels, and a frame
// of such pixels encoded as a PNG file (yokero-sim's frames, the window's screenshots).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

constexpr int kMaxPictureSide = 4096;
// All pictures loaded together may hold at most this much decoded pixels (4 bytes a pixel); the game's own
// take about 6.3 MB. One 4096 x 4096 picture takes 64 MiB.
constexpr int64_t kPictureBudgetBytes = int64_t{256} << 20;

// The decoded pixels of the pictures loaded so far, against the ceiling: a picture that would take the
// total past it is refused once its size is known, before its pixels are decoded or allocated.
class PictureBudget {
 public:
  explicit PictureBudget(int64_t ceiling = kPictureBudgetBytes) : ceiling_(ceiling) {}
  bool Take(int64_t bytes) {
    if (bytes > ceiling_ - used_) return false;
    used_ += bytes;
    return true;
  }
  void Give(int64_t bytes) { used_ -= bytes; }
  void Clear() { used_ = 0; }
  int64_t Ceiling() const { return ceiling_; }

 private:
  int64_t ceiling_;
  int64_t used_ = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, 0xAARRGGBB, straight (not premultiplied) alpha
};

// Decodes a PNG file of any colour type and depth. A picture without an alpha channel (and without a
// tRNS chunk) treats pure black as transparent. With a `budget`, the picture's pixels are taken from it
// (and given back should the decoding fail). On failure returns nothing and sets `why`.
std::optional<Image> DecodePngFile(const std::string& path, std::string* why,
                                   PictureBudget* budget = nullptr);
std::optional<Image> DecodePngMemory(const uint8_t* data, size_t size, std::string* why,
                                     PictureBudget* budget = nullptr);

// A frame of `width` x `height` 0xAARRGGBB pixels as the bytes of a PNG file. False when it cannot be made,
// with libpng's reason in `why` when one is asked for.
bool EncodePng(const uint32_t* argb, int width, int height, std::vector<uint8_t>& png,
               std::string* why = nullptr);

}  // namespace kit
