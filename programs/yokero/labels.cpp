/*
 * Gathers the possible sources of the label language and leaves the choice among them to
 * kit::ChooseLanguage. The outline is settled here instead: the command line, the settings or a
 * watched script can each turn it on.
 */
#include "programs/yokero/labels.h"

#include <cstdlib>

namespace cli {

kit::LabelStyle ChooseLabels(const YokeroCommand& command, const kit::PlayerSettings& settings,
                             const std::optional<WatchedLabels>& watched) {
  kit::LanguageChoices choices;
  choices.commandLine = command.language;
  choices.settings = settings.language;
  choices.locale = kit::LanguageOfLocale([](const char* name) { return std::getenv(name); });
  choices.watching = watched.has_value();
  if (watched) choices.script = watched->language;
  kit::LabelStyle labels;
  labels.language = kit::ChooseLanguage(choices);
  labels.outline = command.outline || settings.outline || (watched && watched->outline);
  return labels;
}

}  // namespace cli
