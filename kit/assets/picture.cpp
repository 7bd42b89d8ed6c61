#include "kit/assets/picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "kit/assets/asset_file.h"

namespace kit {
namespace {

constexpr int64_t kMaxPngFileBytes = int64_t{64} << 20;

// Everything libpng touches lives in this plain struct, so that a longjmp out of libpng skips no C++
// destructor: the only frames it crosses are libpng's own and RunLibpng's, which holds no objects.
struct PngJob {
  const uint8_t* data;
  size_t size;
  size_t offset;
  char error[160];
  png_uint_32 width;
  png_uint_32 height;
  int sourceHasAlpha;
  uint8_t* rgba;  // width * height * 4 bytes, allocated by `allocate` once the size is known and checked
  uint8_t* (*allocate)(void* owner, png_uint_32 width, png_uint_32 height);
  void* owner;
  PictureBudget* budget;  // null: no ceiling but the size of one picture
  int64_t charged;        // what this picture took from the budget
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->error, sizeof job->error, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (length > job->size - job->offset) png_error(png, "the file ends too early");
  std::memcpy(out, job->data + job->offset, length);
  job->offset += length;
}

bool RunLibpng(PngJob* job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnPngError, OnPngWarning);
  if (!png) {
    std::snprintf(job->error, sizeof job->error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  if (!info) png_error(png, "out of memory");
  png_set_chunk_malloc_max(png, 8u << 20);  // no single chunk may ask for more
  png_set_read_fn(png, job, ReadFromMemory);
  png_read_info(png, info);

  const png_byte colourType = png_get_color_type(png, info);
  const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  job->sourceHasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;
  // Whatever the file holds becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!job->sourceHasAlpha) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  job->width = png_get_image_width(png, info);
  job->height = png_get_image_height(png, info);
  if (job->width == 0 || job->height == 0 || job->width > kMaxPictureSide || job->height > kMaxPictureSide) {
    png_error(png, "the picture is larger than 4096 x 4096");
  }
  if (png_get_rowbytes(png, info) != job->width * 4) png_error(png, "unexpected row layout");
  const int64_t bytes = int64_t{job->width} * job->height * 4;
  if (job->budget) {
    if (!job->budget->Take(bytes)) {
      std::snprintf(job->error, sizeof job->error,
                    "the pictures together would hold more than %lld MiB of pixels",
                    static_cast<long long>(job->budget->Ceiling() >> 20));
      png_longjmp(png, 1);
    }
    job->charged = bytes;
  }
  job->rgba = job->allocate(job->owner, job->width, job->height);
  if (!job->rgba) png_error(png, "out of memory");
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * job->height));
  if (!rows) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < job->height; ++y) rows[y] = job->rgba + static_cast<size_t>(y) * job->width * 4;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Left unfilled: libpng writes every byte of every row, and filling first costs as much again (in the
// browser, a tenth of a second over the game's pictures at start-up).
uint8_t* AllocateInto(void* owner, png_uint_32 width, png_uint_32 height) {
  auto* bytes = static_cast<std::unique_ptr<uint8_t[]>*>(owner);
  try {
    bytes->reset(new uint8_t[static_cast<size_t>(width) * height * 4]);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return bytes->get();
}

}  // namespace

std::optional<Image> DecodePngMemory(const uint8_t* data, size_t size, std::string* why,
                                     PictureBudget* budget) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
    if (why) *why = size == 0 ? "the file is empty" : "not a PNG file";
    return std::nullopt;
  }
  std::unique_ptr<uint8_t[]> rgba;
  PngJob job{};
  job.data = data;
  job.size = size;
  job.allocate = AllocateInto;
  job.owner = &rgba;
  job.budget = budget;
  if (!RunLibpng(&job)) {
    if (budget) budget->Give(job.charged);
    if (why) *why = job.error;
    return std::nullopt;
  }
  Image image;
  image.width = static_cast<int>(job.width);
  image.height = static_cast<int>(job.height);
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  image.argb.reserve(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = &rgba[i * 4];
    uint32_t alpha = p[3];
    // Without an alpha channel, pure black is the transparent colour.
    if (!job.sourceHasAlpha && p[0] == 0 && p[1] == 0 && p[2] == 0) alpha = 0;
    image.argb.push_back((alpha << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]);
  }
  return image;
}

std::optional<Image> DecodePngFile(const std::string& path, std::string* why, PictureBudget* budget) {
  const std::optional<std::vector<uint8_t>> bytes = ReadAssetFile(path, kMaxPngFileBytes, why);
  if (!bytes) return std::nullopt;
  return DecodePngMemory(bytes->data(), bytes->size(), why, budget);
}

bool EncodePng(const uint32_t* argb, int width, int height, std::vector<uint8_t>& png, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in little-endian memory order
  png_alloc_size_t size = 0;
  if (png_image_write_get_memory_size(image, size, 0, argb, width * 4, nullptr)) {
    png.resize(size);
    if (png_image_write_to_memory(&image, png.data(), &size, 0, argb, width * 4, nullptr)) {
      png.resize(size);
      return true;
    }
  }
  if (why) *why = image.message;
  png.clear();
  return false;
}

}  // namespace kit
