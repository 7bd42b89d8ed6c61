// The page's actions.js, written from the kit's tables: every action in the table's order with its key
// and its touch control, the touch controls' bits in the order the kit reads them, and of the window's
// own keys exactly those the game handles on the page too.
#include "kit/web/page_actions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <regex>
#include <string>
#include <vector>

#include "kit/input/actions.h"
#include "kit/web/touch_controls.h"

namespace kit {
namespace {

struct Entry {
  std::string name;
  std::string key;
  std::string touch;
  std::string label;
};

// The entries of one list of the script (page.actions or page.windowKeys), in order.
std::vector<Entry> Entries(const std::string& script, const std::string& list) {
  const size_t begin = script.find("page." + list + " = ");
  const size_t end = script.find("]);", begin);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string text = script.substr(begin, end - begin);
  static const std::regex entry(
      R"(\{ name: '([^']*)', key: '([^']*)'(?:, touch: '([^']*)', label: '([^']*)')? \})");
  std::vector<Entry> entries;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
    entries.push_back({(*it)[1], (*it)[2], (*it)[3], (*it)[4]});
  }
  return entries;
}

TEST(PageActions, EveryActionWithItsKeyAndItsTouchControl) {
  const std::vector<Entry> entries = Entries(PageActionsScript(), "actions");
  ASSERT_EQ(entries.size(), std::size(kActions));
  int bit = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Action& a = kActions[i];
    const Entry& e = entries[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name, a.name);
    EXPECT_EQ(e.key, a.key.page);
    EXPECT_EQ(e.label, a.label);
    EXPECT_EQ(e.touch, a.touch == Touch::kDpad ? "dpad" : a.touch == Touch::kButton ? "button" : "");
    if (e.touch.empty()) continue;
    // touch.js gives this control the next bit, and the kit reads that bit as this action's key alone.
    KeyLatch::Codes expected;
    expected.set(static_cast<size_t>(a.code));
    EXPECT_EQ(TouchCodes(1 << bit), expected) << "bit " << bit;
    ++bit;
  }
  EXPECT_TRUE(TouchCodes(1 << bit).none()) << "a bit past the last control";
}

TEST(PageActions, TheWindowsKeysThatThePageHandles) {
  std::vector<std::string> expected;
  for (const WindowKey& k : kWindowKeys) {
    if (OnThePage(k.owner)) expected.push_back(std::string(k.name) + " " + std::string(k.key.page));
  }
  std::vector<std::string> written;
  for (const Entry& e : Entries(PageActionsScript(), "windowKeys")) written.push_back(e.name + " " + e.key);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written,
            (std::vector<std::string>{"pause KeyP", "mute KeyM", "rewind Backspace", "seek KeyJ", "seek KeyL",
                                      "ends Home", "ends End", "step Period", "speed Minus", "speed Equal",
                                      "speed NumpadSubtract", "speed NumpadAdd"}));
}

}  // namespace
}  // namespace kit
