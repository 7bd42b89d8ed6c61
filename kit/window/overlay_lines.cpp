/*
 * Keeps the window's wording in one constant table, a row per line with its key, both languages
 * and the width of its box, and answers lookups by key from it. The two-argument lookup picks a
 * row and a language and gives a view without copying; the three-argument one builds on it,
 * copying that text so it can put a value in. The widths travel with the rows but are not applied
 * here: a caller that wants to measure the lines walks the table itself. Nothing here changes
 * after start, so the calls need no order among themselves.
 */
#include "kit/window/overlay_lines.h"

#include <algorithm>

namespace kit {
namespace {

// What the panel has left for its third column once the other two and one padding are taken off:
// 560 - 150 - 180 - 6 = 224 pixels. Widening either of the other columns narrows this one, and the
// "pad" heading must still fit in it.
constexpr int kHelpPadWidth = kHelpWidth - kHelpLabelWidth - kHelpKeysWidth - kOverlayPad;

// clang-format off
constexpr OverlayLine kLines[] = {
    // The notices, for about two seconds.
    {"sound_off",       "\u97F3: \u5207",                                 "Sound off",                     kNoticeWidth},
    {"sound_on",        "\u97F3: \u5165",                                 "Sound on",                      kNoticeWidth},
    {"sound_on_volume", "\u97F3: \u5165 (\u97F3\u91CF {} %)",             "Sound on: volume {} %",         kNoticeWidth},
    {"picture_saved",   "\u753B\u9762\u3092\u4FDD\u5B58: {}",             "Screenshot saved: {}",          kNoticeWidth},
    {"picture_failed",  "\u753B\u9762\u3092\u4FDD\u5B58\u3067\u304D\u307E\u305B\u3093\u3067\u3057\u305F",
                                                                          "Screenshot not saved",          kNoticeWidth},
    {"rewind_off",      "\u5DFB\u304D\u623B\u3057\u306F\u4F7F\u3048\u307E\u305B\u3093: \u8A18\u9332\u3092\u5207\u308A\u8A70\u3081\u3089\u308C\u307E\u305B\u3093",
                                                                          "Rewind is off: the recording cannot be cut back", kNoticeWidth},
    // While a long seek plays on to its frame.
    {"seeking",         "\u30B7\u30FC\u30AF\u4E2D: Escape \u3067\u4E2D\u6B62", "Seeking: Escape to stop", kNoticeWidth},
    // A seek back refused: what was written cannot be cut back to the frame sought.
    {"seek_back_off",   "\u623B\u308B\u30B7\u30FC\u30AF\u306F\u4F7F\u3048\u307E\u305B\u3093: \u8A18\u9332\u3092\u5207\u308A\u8A70\u3081\u3089\u308C\u307E\u305B\u3093",
                                                                          "No seeking back: what is written cannot be cut back", kNoticeWidth},
    // The pause's words under its bars.
    {"paused",          "\u4E00\u6642\u505C\u6B62: P \u3067\u518D\u958B", "Paused: P to play on",          kNoticeWidth},
    // The corner's mark: a recording watched, and the player's game once taken over.
    {"watching",        "\u30EA\u30D7\u30EC\u30A4\u518D\u751F\u4E2D",     "Watching",                      kMarkWidth},
    {"playing",         "\u30D7\u30EC\u30A4\u4E2D",                       "Playing",                       kMarkWidth},
    // Under the Title screen's instruction line.
    {"title_hint",      "F1: \u30AD\u30FC\u4E00\u89A7",                   "F1: keys",                      kHelpWidth},
    // The help panel: its heading, a line per action and per window key, and how it ends.
    {"help_title",      "\u30AD\u30FC\u4E00\u89A7",                       "Keys",                          kHelpWidth},
    {"help_end",        "F1 \u304B P \u3067\u518D\u958B\u3001Escape \u3067\u7D42\u4E86",
                                                                          "F1 or P: play on   Escape: quit", kHelpWidth},
    {"pad",             "\u30D1\u30C3\u30C9",                             "pad",                           kHelpPadWidth},
    {"action.up",       "\u4E0A",                                         "Up",                            kHelpLabelWidth},
    {"action.down",     "\u4E0B",                                         "Down",                          kHelpLabelWidth},
    {"action.left",     "\u5DE6",                                         "Left",                          kHelpLabelWidth},
    {"action.right",    "\u53F3",                                         "Right",                         kHelpLabelWidth},
    {"action.jump",     "\u30B8\u30E3\u30F3\u30D7",                       "Jump",                          kHelpLabelWidth},
    {"action.super",    "\u30B9\u30FC\u30D1\u30FC",                       "Super",                         kHelpLabelWidth},
    {"action.beam",     "\u30D3\u30FC\u30E0",                             "Beam",                          kHelpLabelWidth},
    {"action.title",    "\u30BF\u30A4\u30C8\u30EB\u3078",                 "To the title",                  kHelpLabelWidth},
    {"action.quit",     "\u7D42\u4E86",                                   "Quit",                          kHelpLabelWidth},
    {"window.pause",    "\u4E00\u6642\u505C\u6B62",                       "Pause",                         kHelpLabelWidth},
    {"window.mute",     "\u97F3\u306E\u5165/\u5207",                      "Sound on/off",                  kHelpLabelWidth},
    {"window.fullscreen", "\u5168\u753B\u9762",                           "Full screen",                   kHelpLabelWidth},
    {"window.picture",  "\u753B\u9762\u3092\u4FDD\u5B58",                 "Screenshot",                    kHelpLabelWidth},
    {"window.close",    "\u9589\u3058\u308B",                             "Close",                         kHelpLabelWidth},
    {"window.help",     "\u3053\u306E\u4E00\u89A7",                       "This list",                     kHelpLabelWidth},
    {"window.rewind",   "\u5DFB\u304D\u623B\u3057",                       "Rewind",                        kHelpLabelWidth},
    {"window.seek",     "5\u79D2\u623B\u308B/\u9032\u3080",                 "5 s back / on",                 kHelpLabelWidth},
    {"window.ends",     "\u6700\u521D/\u6700\u5F8C\u3078",                 "Start / end",                   kHelpLabelWidth},
    {"window.step",     "1\u30B3\u30DE\u9032\u3080",                       "One frame on",                  kHelpLabelWidth},
    {"window.speed",    "\u9045\u304F/\u901F\u304F",                       "Slower / faster",               kHelpLabelWidth},
};
// clang-format on

}  // namespace

// The span looks straight into the table, which lives as long as the program, so a caller may keep
// it. Rows come in the order they are written above.
std::span<const OverlayLine> OverlayLines() { return kLines; }

// Only Language::kEnglish picks the English text; any other value gives the Japanese. A `{}` in
// the row is left as it is, so a row that has one, such as "sound_on_volume", wants the overload
// below.
std::string_view OverlayText(std::string_view key, Language language) {
  // Keys are compared whole and by case, from the top, so if two rows shared a key the later one
  // would never be found.
  const auto found = std::find_if(std::begin(kLines), std::end(kLines),
                                  [key](const OverlayLine& l) { return l.key == key; });
  // This view is of the caller's own characters, not of the table: a key built in a temporary
  // string must outlive the use of the result.
  if (found == std::end(kLines)) return key;
  return language == Language::kEnglish ? found->english : found->japanese;
}

// For "sound_on_volume" in English with the value "70", the `{}` found at offset 17 gives way to
// it: "Sound on: volume 70 %". Only the first `{}` is replaced, and one inside `value` stays as it
// is. A line without `{}` comes back unchanged and the value is dropped.
std::string OverlayText(std::string_view key, Language language, std::string_view value) {
  std::string text(OverlayText(key, language));
  const size_t at = text.find("{}");
  if (at != std::string::npos) text.replace(at, 2, value);
  return text;
}

}  // namespace kit
