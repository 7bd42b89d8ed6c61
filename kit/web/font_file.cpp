// Where the label font lives on the page: the page's preloaded files carry it.
#include "kit/assets/text.h"

namespace kit {

std::string FindFontFile() { return "/font/ipag.ttf"; }

}  // namespace kit
