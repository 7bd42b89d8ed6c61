/*
 * Builds the text of a script in one pass over each table: a head, one frozen object for each
 * action, then one for each window key that OnThePage lets through, and a tail. Strings from the
 * tables go through Quoted.
 */
#include "kit/web/page_actions.h"

#include <string_view>

#include "kit/input/actions.h"

namespace kit {
namespace {

// A JavaScript string literal of `text`, which is UTF-8.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    // Bytes of a multi-byte UTF-8 character are never equal to either of these, so going byte by
    // byte cannot split one. The text must hold no line break, which is not escaped.
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// An action without a control still gets its entry, with an empty touch; TouchCodes gives it no
// bit.
std::string_view TouchName(Touch touch) {
  switch (touch) {
    case Touch::kDpad:
      return "dpad";
    case Touch::kButton:
      return "button";
    case Touch::kNone:
      break;
  }
  return "";
}

}  // namespace

std::string PageActionsScript() {
  std::string script =
      "// The game's actions and the keys the page takes from the browser, as the kit's tables have them\n"
      "// (kit/input/actions.h). Written by the build (kit/web/page_actions.cpp): edit the tables, not "
      "this.\n"
      "'use strict';\n"
      "(function (page) {\n"
      "  // In the order of the touch controls' bits.\n"
      "  page.actions = Object.freeze([\n";
  for (const Action& a : kActions) {
    script += "    Object.freeze({ name: " + Quoted(a.name) + ", key: " + Quoted(a.key.page) +
              ", touch: " + Quoted(TouchName(a.touch)) + ", label: " + Quoted(a.label) + " }),\n";
  }
  script +=
      "  ]);\n"
      "  // The window's own keys that the game handles on the page too.\n"
      "  page.windowKeys = Object.freeze([\n";
  for (const WindowKey& k : kWindowKeys) {
    if (!OnThePage(k.owner)) continue;
    script += "    Object.freeze({ name: " + Quoted(k.name) + ", key: " + Quoted(k.key.page) + " }),\n";
  }
  script +=
      "  ]);\n"
      "})(window.YokeroPage = window.YokeroPage || {});\n";
  return script;
}

}  // namespace kit
