// The window's words over the frame, without a display: which notices show as real time goes by, and
// every line of the overlay's table, in both languages, inside its box in the 640 px frame.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/assets/text.h"
#include "kit/input/action_keys.h"
#include "kit/input/actions.h"
#include "kit/window/notices.h"
#include "kit/window/overlay_lines.h"
#include "kit/window/timeline.h"

namespace kit {
namespace {

// What the player does, at a real time, and what shows afterwards at some times.
struct NoticeStep {
  int64_t at;
  char what;  // 's': a notice ("n" + at), 'm': a lasting mark, 'f': a fading mark, ' ': nothing
  std::vector<std::pair<int64_t, Notices::Shown>> then;
};

struct NoticeCase {
  const char* name;
  std::vector<NoticeStep> steps;
};

const NoticeCase kNoticeCases[] = {
    {"NothingAtFirst", {{0, ' ', {{0, {}}, {100000, {}}}}}},
    {"ANoticeForTwoSeconds", {{1000, 's', {{1000, {"n1000", ""}}, {2999, {"n1000", ""}}, {3000, {}}}}}},
    {"TheNewestInPlaceOfTheOneBefore",
     {{1000, 's', {}}, {2500, 's', {{2500, {"n2500", ""}}, {4000, {"n2500", ""}}, {4500, {}}}}}},
    {"ALastingMark", {{0, 'm', {{0, {"", "mark"}}, {1000000, {"", "mark"}}}}}},
    {"AFadingMarkInPlaceOfALastingOne",
     {{0, 'm', {}}, {5000, 'f', {{5000, {"", "fading"}}, {7999, {"", "fading"}}, {8000, {}}}}}},
    {"ANoticeBesideTheMark", {{0, 'm', {}}, {10, 's', {{10, {"n10", "mark"}}, {2010, {"", "mark"}}}}}},
};

TEST(Notices, ShowAsRealTimeGoesBy) {
  for (const NoticeCase& c : kNoticeCases) {
    SCOPED_TRACE(c.name);
    Notices notices;
    for (const NoticeStep& step : c.steps) {
      if (step.what == 's') notices.Say("n" + std::to_string(step.at), step.at);
      if (step.what == 'm') notices.Mark("mark");
      if (step.what == 'f') notices.MarkFor("fading", step.at);
      for (const auto& [at, shown] : step.then) {
        const Notices::Shown now = notices.At(at);
        EXPECT_EQ(now.notice, shown.notice) << "at " << at;
        EXPECT_EQ(now.mark, shown.mark) << "at " << at;
      }
    }
  }
}

// The longest value a line's `{}` stands for: the full volume, or a picture's name on a day with more
// pictures than one in its second.
const char* const kWidestValue = "yokero-2026-12-31-235959-99.png";

TEST(OverlayLines, EveryLineFitsItsBoxInBothLanguages) {
  TextRenderer text;
  ASSERT_TRUE(text.Ready());
  std::set<std::string_view> keys;
  for (const OverlayLine& line : OverlayLines()) {
    EXPECT_TRUE(keys.insert(line.key).second) << line.key << " twice";
    EXPECT_FALSE(line.japanese.empty()) << line.key;
    EXPECT_FALSE(line.english.empty()) << line.key;
    EXPECT_LE(line.width, kFrameWidth) << line.key;
    for (Language language : {Language::kJapanese, Language::kEnglish}) {
      const std::string shown = OverlayText(line.key, language, kWidestValue);
      EXPECT_LE(text.Width(shown.c_str(), false) + 2 * kOverlayPad, line.width) << shown;
    }
  }
}

// The help panel names every action and every window key from the table.
TEST(OverlayLines, EveryActionAndWindowKeyHasItsLine) {
  for (const Action& a : kActions) {
    const std::string key = "action." + std::string(a.name);
    EXPECT_NE(OverlayText(key, Language::kEnglish), key);
  }
  for (const WindowKey& k : kWindowKeys) {
    const std::string key = "window." + std::string(k.name);
    EXPECT_NE(OverlayText(key, Language::kEnglish), key);
  }
  EXPECT_EQ(OverlayText("no such line", Language::kJapanese), "no such line");
  EXPECT_EQ(OverlayText("sound_on_volume", Language::kEnglish, "80"), "Sound on: volume 80 %");
}

// The help panel's key and pad columns, as the game comes, fit their boxes in both languages.
TEST(OverlayLines, TheDefaultKeysAndPadButtonsFitTheirColumns) {
  TextRenderer text;
  ASSERT_TRUE(text.Ready());
  for (const ActionKeys& row : ActionKeysAsBound(KeyBindings{})) {
    EXPECT_LE(text.Width(row.keys.c_str(), false) + kOverlayPad, kHelpKeysWidth) << row.keys;
    for (Language language : {Language::kJapanese, Language::kEnglish}) {
      const std::string pad = std::string(OverlayText("pad", language)) + " " + row.pad;
      EXPECT_LE(text.Width(pad.c_str(), false) + kOverlayPad, kHelpWidth - kHelpLabelWidth - kHelpKeysWidth)
          << pad;
    }
  }
  for (const CommandKeys& k : WindowKeysAsNamed())
    EXPECT_LE(text.Width(k.keys.c_str(), false) + 2 * kOverlayPad, kHelpWidth - kHelpLabelWidth) << k.keys;
}

// The timeline's words and bar at the grain they are drawn at, and where a click on it seeks.
TEST(Timeline, ShowsTheMomentTheLengthAndTheSpeed) {
  EXPECT_EQ(MinutesSeconds(0), "0:00");
  EXPECT_EQ(MinutesSeconds(5623), "1:33");
  EXPECT_EQ(MinutesSeconds(int64_t{72} * 3600 * 60), "72:00:00");
  const TimelineContent start = MakeTimeline(0, 5623, 100, std::nullopt);
  EXPECT_EQ(start.clock, "0:00 / 1:33");
  EXPECT_EQ(start.speed, "");
  EXPECT_EQ(start.filled, 0);
  EXPECT_EQ(start.sought, -1);
  EXPECT_EQ(MakeTimeline(5622, 5623, 800, std::nullopt).filled, kTimelineBarWidth);
  EXPECT_EQ(MakeTimeline(5622, 5623, 800, std::nullopt).speed, "\u00D78");
  EXPECT_EQ(MakeTimeline(0, 5623, 25, std::nullopt).speed, "\u00D71/4");
  EXPECT_EQ(MakeTimeline(100, 5623, 100, int64_t{5622}).sought, kTimelineBarWidth);
  // The content changes only when a pixel of the bar or a second of the clock does.
  EXPECT_EQ(MakeTimeline(60, 5623, 100, std::nullopt), MakeTimeline(61, 5623, 100, std::nullopt));
}

TEST(Timeline, AClickOnTheBarSeeksToTheFrameUnderIt) {
  const int y = kTimelineBarTop;
  EXPECT_EQ(TimelineFrameAt(kTimelineBarLeft, y, 5623, false), 0);
  EXPECT_EQ(TimelineFrameAt(kTimelineBarLeft + kTimelineBarWidth - 1, y, 5623, false), 5622);
  EXPECT_EQ(TimelineFrameAt(kTimelineLeft + 1, y, 5623, false), 0);  // left of the bar, on its box
  EXPECT_EQ(TimelineFrameAt(kTimelineBarLeft + kTimelineBarWidth / 2, y, 5623, false).value() / 100, 28);
  EXPECT_EQ(TimelineFrameAt(320, 200, 5623, false), std::nullopt);  // over the game, not the bar
  EXPECT_EQ(TimelineFrameAt(-40, 200, 5623, true), 0);              // dragged off the window's side
  EXPECT_EQ(TimelineFrameAt(kTimelineBarLeft, y, 0, false), std::nullopt);
}

}  // namespace
}  // namespace kit
