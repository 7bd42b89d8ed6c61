#include "programs/yokero/labels.h"

#include <cstdlib>
#include <vector>

#include "kit/settings/settings.h"

namespace cli {

kit::LabelStyle ChooseLabels(const YokeroCommand& command, const std::string& settingsFile) {
  kit::PlayerSettings chosen;
  std::vector<std::string> problems;
  if (!settingsFile.empty()) kit::LoadSettings(settingsFile, chosen, problems);
  kit::LabelStyle labels;
  labels.language = command.language.value_or(
      chosen.language.value_or(kit::LanguageOfLocale([](const char* name) { return std::getenv(name); })));
  labels.outline = command.outline || chosen.outline;
  return labels;
}

}  // namespace cli
