#include "programs/yokero/labels.h"

#include <cstdlib>

namespace cli {

kit::LabelStyle ChooseLabels(const YokeroCommand& command, const kit::PlayerSettings& settings) {
  kit::LabelStyle labels;
  labels.language = command.language.value_or(
      settings.language.value_or(kit::LanguageOfLocale([](const char* name) { return std::getenv(name); })));
  labels.outline = command.outline || settings.outline;
  return labels;
}

}  // namespace cli
