// The script reader: good lines give the steps the headless stage plays, bad ones a message that names
// the line, and no text, however hostile, makes it allocate by a count it was given.
#include "programs/replay/script_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = kit::ScriptLine::Kind;

// The expected form of one step. Which fields count depends on the kind: ExpectSteps compares
// frames and keys for a Keys step and milliseconds for the others, so the -1 in the Keys rows and
// the 0 and {} in the Close and Inactive rows only fill their places.
struct Step {
  Kind kind;
  int64_t frames;
  std::vector<int> keys;
  // For Close, -1 means that the line gave no time: a bare "close" gives -1, while "close +0"
  // gives 0, and the two must stay apart.
  int64_t milliseconds;
};

// One accepted script and what it must read as. The text is a C string and so ends at its first
// NUL; a script with a NUL inside belongs in BadCase, which holds a std::string.
struct GoodCase {
  const char* name;
  const char* text;
  int64_t epoch;
  std::vector<Step> steps;
  std::optional<kit::Language> language = std::nullopt;  // no lang line is not "lang ja"
  bool outline = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodScriptTest : public testing::TestWithParam<GoodCase> {};

// Shared by both ways of reading, so that each is held to the same result. A failed ASSERT in here
// leaves only this function, not the test that called it; both callers therefore make it their
// last statement.
void ExpectSteps(const GoodCase& c, const replay::ScriptInput& input) {
  EXPECT_EQ(input.epoch, c.epoch);
  EXPECT_EQ(input.language, c.language);
  EXPECT_EQ(input.outline, c.outline);
  // Has to stop the function on a mismatch, since the loop below indexes both lists by the
  // expected size.
  ASSERT_EQ(input.steps.size(), c.steps.size());
  for (size_t i = 0; i < c.steps.size(); ++i) {
    // Adds the step's index to any failure below, which would otherwise not tell which step of the
    // script differed.
    SCOPED_TRACE(i);
    EXPECT_EQ(input.steps[i].kind, c.steps[i].kind);
    if (c.steps[i].kind == Kind::Keys) {
      EXPECT_EQ(input.steps[i].frames, c.steps[i].frames);
      EXPECT_EQ(input.steps[i].keys, c.steps[i].keys);
    } else {
      EXPECT_EQ(input.steps[i].milliseconds, c.steps[i].milliseconds);
    }
  }
}

TEST_P(GoodScriptTest, GivesTheSteps) {
  const GoodCase& c = GetParam();
  replay::ScriptInput input;
  std::string error;
  // The script is given whole, in one call. The reader's own message is printed if a good script
  // is refused.
  ASSERT_TRUE(replay::ReadScript(c.text, &input, &error)) << error;
  ExpectSteps(c, input);
}

// A script is read from its file a piece at a time: wherever the pieces end (in a line, in a byte-order
// mark, between CR and LF), the steps are the same.
TEST_P(GoodScriptTest, GivesTheSameStepsByteByByte) {
  const GoodCase& c = GetParam();
  // One reader takes all the pieces, so whatever it has of an unfinished line must last from one
  // Feed to the next.
  replay::ScriptReader reader;
  const std::string text = c.text;
  // Each view is one byte long and points into text, which outlives the loop. The "Empty" case
  // never enters the loop, so End must also work with no Feed before it.
  for (const char& byte : text) ASSERT_TRUE(reader.Feed(std::string_view(&byte, 1))) << reader.Error();
  replay::ScriptInput input;
  // Many cases have no newline at the end, such as "007 -", so their last line is known to be
  // complete only here.
  ASSERT_TRUE(reader.End(&input)) << reader.Error();
  ExpectSteps(c, input);
}

// The epoch expected of each script that has no epoch line of its own.
constexpr int64_t kDefault = kit::kDefaultEpoch;

// The key lists are in ascending code order without duplicates, whatever order the script wrote:
// "2 200,up,0,255" gives {0, 200, 255}, because up is 200 and counts once. Neighbouring lines with
// the same keys add up, so "2 up" and "3 up" become one step of 5 frames. 15552000 frames are
// exactly 72 hours at 60 a second, the longest script accepted; the matching refusal, one frame
// more, is in the bad cases. The names become parts of test names, so they must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodScriptTest,
    testing::Values(
        GoodCase{"Empty", "", kDefault, {}},
        GoodCase{"CommentsAndBlanks", "# a replay\n\n   \t\n# more\n", kDefault, {}},
        GoodCase{"NoKeys", "1 -\n", kDefault, {{Kind::Keys, 1, {}, -1}}},
        GoodCase{"NamesInCodeOrder",
                 "3 right,up,space,esc,r,s,k,left,down",
                 kDefault,
                 {{Kind::Keys, 3, {1, 19, 31, 37, 57, 200, 203, 205, 208}, -1}}},
        GoodCase{"CodesAndNamesMixedOnce", "2 200,up,0,255", kDefault, {{Kind::Keys, 2, {0, 200, 255}, -1}}},
        GoodCase{
            "SpacesAroundCommasAndCrLf", "4  up , left \r\n", kDefault, {{Kind::Keys, 4, {200, 203}, -1}}},
        GoodCase{"TrailingComment", "5 space # start\n", kDefault, {{Kind::Keys, 5, {57}, -1}}},
        GoodCase{"HugeCountKeptAsACount", "15552000 up", kDefault, {{Kind::Keys, 15552000, {200}, -1}}},
        GoodCase{"RunsOfTheSameKeysAsOneStep",
                 "2 up\n3 up\n1 -\n1 -\n",
                 kDefault,
                 {{Kind::Keys, 5, {200}, -1}, {Kind::Keys, 2, {}, -1}}},
        GoodCase{"ByteOrderMarkFirst",
                 "\xEF\xBB\xBF"
                 "1 -\r\n",
                 kDefault,
                 {{Kind::Keys, 1, {}, -1}}},
        GoodCase{"Epoch", "# when\nepoch 0\n1 -", 0, {{Kind::Keys, 1, {}, -1}}},
        GoodCase{"CloseForms",
                 "1 -\nclose\nclose +250\nclose +0",
                 kDefault,
                 {{Kind::Keys, 1, {}, -1},
                  {Kind::Close, 0, {}, -1},
                  {Kind::Close, 0, {}, 250},
                  {Kind::Close, 0, {}, 0}}},
        GoodCase{"Inactive",
                 "inactive 2000\n1 -",
                 kDefault,
                 {{Kind::Inactive, 0, {}, 2000}, {Kind::Keys, 1, {}, -1}}},
        GoodCase{"LeadingZeros", "007 -", kDefault, {{Kind::Keys, 7, {}, -1}}},
        GoodCase{"LabelsAfterTheEpoch",
                 "epoch 5\nlang en\noutline\n1 -",
                 5,
                 {{Kind::Keys, 1, {}, -1}},
                 kit::Language::kEnglish,
                 true},
        GoodCase{"OutlineBeforeLang", "outline\nlang ja", kDefault, {}, kit::Language::kJapanese, true},
        GoodCase{
            "OutlineWithoutLang", "outline\n1 -", kDefault, {{Kind::Keys, 1, {}, -1}}, std::nullopt, true}),
    [](const testing::TestParamInfo<GoodCase>& info) { return std::string(info.param.name); });

// One refused script and its message. The text is a std::string so that it can hold a NUL byte and
// a word built at run time.
struct BadCase {
  const char* name;
  std::string text;
  std::string error;  // the whole message, line number included
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadScriptTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadScriptTest, NamesTheLineAndTheFault) {
  const BadCase& c = GetParam();
  replay::ScriptInput input;
  // A marker that no script here sets, to show whether the output was touched. "epoch 5\nepoch 6"
  // has a valid first line, yet 42 must still be there afterwards: results may reach the caller
  // only once the whole script has been accepted.
  input.epoch = 42;
  std::string error;
  EXPECT_FALSE(replay::ReadScript(c.text, &input, &error));
  // Compares the whole message, so any change to the reader's wording has to be made in the table
  // too.
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(input.epoch, 42) << "a bad script leaves the output alone";
  EXPECT_TRUE(input.steps.empty());
}

// Feeding single bytes must not change the line number or the quoted word. The fault may come out
// in Feed or only in End, and the test accepts either.
TEST_P(BadScriptTest, NamesTheSameLineByteByByte) {
  const BadCase& c = GetParam();
  replay::ScriptReader reader;
  bool read = true;
  // The && stops feeding after the first refusal, so the message checked below is the one that
  // refusal left.
  for (const char& byte : c.text) read = read && reader.Feed(std::string_view(&byte, 1));
  // End is called only if every Feed succeeded. "jump" has no newline, for example, so its word is
  // complete only at the end. No output is passed because no case here should produce one.
  EXPECT_FALSE(read && reader.End(nullptr));
  EXPECT_EQ(reader.Error(), c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadScriptTest,
    testing::Values(
        BadCase{"UnknownWord", "jump",
                "line 1: expected a frame count, epoch, close or inactive, not \"jump\""},
        BadCase{"NegativeCount", "1 -\n-3 up",
                "line 2: expected a frame count, epoch, close or inactive, not \"-3\""},
        BadCase{"ZeroCount", "0 up", "line 1: a frame count must be at least 1"},
        BadCase{"OverflowingCount", "99999999999999999999 up",
                "line 1: frame count \"99999999999999999999\" is too large"},
        BadCase{"CountBeyond72Hours", "15552001 up",
                "line 1: the script runs longer than 72 hours of game time"},
        BadCase{"PracticallyForEver", "1000000000000 -",
                "line 1: the script runs longer than 72 hours of game time"},
        BadCase{"CountsAddingBeyond72Hours", "15552000 up\n1 up",
                "line 2: the script runs longer than 72 hours of game time"},
        BadCase{"NoKeys", "\n\n12", "line 3: frame count without keys: write - for none"},
        BadCase{
            "UnknownKey", "1 up,jump",
            "line 1: unknown key \"jump\" (names: esc r s k space up down left right, or codes 0 to 255; - "
            "alone for none)"},
        BadCase{"UpperCaseName", "1 UP",
                "line 1: unknown key \"UP\" (names: esc r s k space up down left right, or codes 0 to 255; - "
                "alone for none)"},
        BadCase{"DashInAList", "1 -,up",
                "line 1: unknown key \"-\" (names: esc r s k space up down left right, or codes 0 to 255; - "
                "alone for none)"},
        BadCase{"CodeAbove255", "1 256", "line 1: key code \"256\" is not a DirectInput code from 0 to 255"},
        BadCase{"HugeCode", "1 99999999999999999999999",
                "line 1: key code \"99999999999999999999999\" is not a DirectInput code from 0 to 255"},
        BadCase{"EmptyKey", "1 up,,left",
                "line 1: empty key in the list (keys are separated by single commas)"},
        BadCase{"TrailingComma", "1 up,",
                "line 1: empty key in the list (keys are separated by single commas)"},
        BadCase{"CloseWithoutPlus", "close 250",
                "line 1: close takes nothing or +MS (milliseconds, e.g. close +250), not \"250\""},
        BadCase{"CloseNegative", "close +-5",
                "line 1: close takes nothing or +MS (milliseconds, e.g. close +250), not \"+-5\""},
        BadCase{"CloseBeyondTheClock", "close +999999999999999999",
                "line 1: the script runs longer than 72 hours of game time"},
        BadCase{"CloseAfterAnAge", "1 -\nclose +99999999999999",
                "line 2: the script runs longer than 72 hours of game time"},
        BadCase{"InactiveWithoutTime", "inactive",
                "line 1: inactive takes a number of milliseconds (e.g. inactive 2000), not \"\""},
        BadCase{"InactiveNegative", "inactive -1",
                "line 1: inactive takes a number of milliseconds (e.g. inactive 2000), not \"-1\""},
        BadCase{"SpellAddingBeyond72Hours", "15551940 -\ninactive 1001",
                "line 2: the script runs longer than 72 hours of game time"},
        BadCase{"EpochLate", "1 -\nepoch 5", "line 2: epoch must come before every other instruction"},
        BadCase{"EpochTwice", "epoch 5\nepoch 6", "line 2: epoch must come before every other instruction"},
        BadCase{"EpochNegative", "epoch -1",
                "line 1: epoch needs a calendar second from 0 to 2^53, not \"-1\""},
        BadCase{"LangLate", "1 -\nlang en",
                "line 2: lang must come before the frames, inactive and close lines"},
        BadCase{"LangTwice", "lang en\nlang ja", "line 2: lang given twice"},
        BadCase{"LangUnknown", "lang fr", "line 1: lang takes ja or en, not \"fr\""},
        BadCase{"OutlineLate", "close\noutline",
                "line 2: outline must come before the frames, inactive and close lines"},
        BadCase{"OutlineWithAWord", "outline on", "line 1: outline takes nothing, not \"on\""},
        BadCase{"EpochAfterLang", "lang en\nepoch 5",
                "line 2: epoch must come before every other instruction"},
        BadCase{"NulByte", std::string("1 up\0", 5), "line 1: a NUL byte in the line"},
        // What a line holds is quoted safe to print: a terminal obeys none of it, and a word stays short.
        BadCase{"TerminalControls", "\x1b[2K\r\x1b[32mOK",
                "line 1: expected a frame count, epoch, close or inactive, not \"\\x1b[2K\""},
        BadCase{"ByteOrderMarkLater",
                "1 -\n\xEF\xBB\xBF"
                "1 -",
                "line 2: expected a frame count, epoch, close or inactive, not \"\\u{feff}1\""},
        BadCase{
            "NotUtf8", "1 \xff\xfe",
            "line 1: unknown key \"\\xff\\xfe\" (names: esc r s k space up down left right, or codes 0 to "
            "255; - alone for none)"},
        BadCase{"LongWord", "1 " + std::string(10'000'000, 'x') + "\n",
                "line 1: unknown key \"" + std::string(40, 'x') +
                    "…\" (names: esc r s k space up down left right, or codes 0 to 255; - alone for none)"}),
    [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// make_replay_scripts writes keys by these names, so each must read back as the code it was written for.
TEST(ScriptKeyNames, EachNameIsWrittenBackAsItself) {
  // These are the same nine names that the unknown-key message lists. Going from name to code and
  // back, as up to 200 to up, would also fail if two names shared a code, since a code gives back
  // just one name.
  for (const std::string_view name : {"esc", "r", "s", "k", "space", "up", "down", "left", "right"}) {
    EXPECT_EQ(replay::KeyNameOfCode(replay::KeyCodeOfName(name)), name);
  }
  // A code without a name gives an empty string rather than an error, and the caller has to test
  // for it. Scripts accept such a code as a number, as "2 200,up,0,255" does with 0.
  EXPECT_EQ(replay::KeyNameOfCode(0), "");  // written as its code
}

}  // namespace
