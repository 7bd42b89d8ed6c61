/*
 * Unpacks a canvas into RGBA bytes and has libpng encode them to a file. WritePng owns the
 * buffers, file and libpng structs; Encode makes the calls that may jump out on an error. Both
 * outcomes return to WritePng, so cleanup comes before the final throw.
 */
#include "tools/asset_maker/png_writer.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace art {
namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // An error handler must not return to libpng. The message is already copied into WritePng's
  // string, which outlives the jump.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng reports errors by jumping back here, so this frame holds nothing that must survive the jump.
bool Encode(png_structp png, png_infop info, FILE* file, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

void WritePng(const std::string& path, const Canvas& canvas) {
  // Widening first keeps the product from overflowing int.
  std::vector<png_byte> rgba(static_cast<size_t>(canvas.width()) * canvas.height() * 4);
  for (size_t i = 0; i < canvas.pixels().size(); ++i) {
    const Colour c = canvas.pixels()[i];
    // Alpha sits in the top byte of a Colour but goes last here: 0xFF7CC8F8 becomes 7C C8 F8 FF.
    rgba[i * 4 + 0] = static_cast<png_byte>(c >> 16);
    rgba[i * 4 + 1] = static_cast<png_byte>(c >> 8);
    rgba[i * 4 + 2] = static_cast<png_byte>(c);
    rgba[i * 4 + 3] = static_cast<png_byte>(c >> 24);
  }
  std::vector<png_bytep> rows(canvas.height());
  for (int y = 0; y < canvas.height(); ++y)
    rows[y] = rgba.data() + static_cast<size_t>(y) * canvas.width() * 4;

  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && Encode(png, info, file, canvas.width(), canvas.height(), rows.data());
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may show only here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) throw std::runtime_error("cannot write " + path + (error.empty() ? "" : ": " + error));
}

}  // namespace art
