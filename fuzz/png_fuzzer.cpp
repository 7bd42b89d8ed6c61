// Feeds arbitrary bytes to the PNG decoder: it must either give a picture within the size limit or a
// reason, never crash, leak or read out of bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/assets/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto image = kit::DecodePngMemory(data, size, &why);
  if (image) {
    const bool sane = image->width > 0 && image->height > 0 && image->width <= kit::kMaxPictureSide &&
                      image->height <= kit::kMaxPictureSide &&
                      image->argb.size() == static_cast<size_t>(image->width) * image->height;
    if (!sane) std::abort();
  } else if (why.empty()) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
