// Where the label font lives on the desktop: fontconfig finds the Japanese gothic.
#include <fontconfig/fontconfig.h>

#include "kit/assets/text.h"

namespace kit {

std::string FindFontFile() {
  if (!FcInit()) return {};
  std::string found;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic:lang=ja:spacing=mono"));
  if (pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      found = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  // The path is all the kit keeps; fontconfig's configuration is released now, or part of it is lost.
  FcFini();
  return found;
}

}  // namespace kit
