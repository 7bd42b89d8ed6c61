// The game's clock as the window drives it: lines taken as they happen (live) must give the game exactly
// the answers that the same lines give when read back from a script, as yokero-sim reads them.
#include "kit/clock/script_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/sound/mixer.h"

namespace {

using Kind = kit::ScriptLine::Kind;

constexpr int64_t kClipFrames = 44100;  // the waiting play's clip: one second

enum class Op { Present, Pump, Read, StartPause, Wait };

// What the game saw of one call: its result and the clock after it.
struct Seen {
  int result;
  int64_t time;
  bool operator==(const Seen&) const = default;
};

class Game {
 public:
  explicit Game(kit::ScriptClock& clock) : clock_(clock) {
    clip_ = mixer_.AddClip(std::make_shared<kit::ClipSource>(std::vector<int16_t>(kClipFrames * 2, 1)), 1);
    clock_.Start(mixer_, nullptr);
  }

  Seen Do(Op op) {
    unsigned char keys[256] = {};
    int result = 0;
    switch (op) {
      case Op::Present:
        result = clock_.Present();
        break;
      case Op::Pump:
        result = clock_.Pump();
        break;
      case Op::Read:
        result = clock_.Read(keys);
        break;
      case Op::StartPause:
        clock_.Sleep(500);
        break;
      case Op::Wait:
        clock_.WaitForVoice(mixer_, voice_);
        break;
    }
    return {result, GameTime()};
  }
  // Starts the clip, as a waiting play does before it waits.
  void Play() { voice_ = mixer_.Play(clip_, false); }
  kit::Mixer& mixer() { return mixer_; }

 private:
  kit::ScriptClock& clock_;
  kit::Mixer mixer_;
  int clip_ = -1;
  int64_t voice_ = -1;
};

struct CloseCase {
  const char* name;
  std::vector<Op> before;  // the game's calls before the window sees the close
  int64_t waited;          // ticks of a waiting play already gone by when it is seen (a play starts first)
  std::vector<Op> after;   // the calls after it
  int64_t milliseconds;    // the line the window writes: close +MS
};

const CloseCase kCloseCases[] = {
    // 735 ticks are 16.67 ms: +16, and the present before the pump still goes through when replayed.
    {"AtThePumpAfterARead", {Op::Read, Op::Present}, 0, {Op::Pump, Op::Present}, 16},
    {"BeforeAnyRead", {Op::Present}, 0, {Op::Pump}, 16},
    // A close during the start pause is seen at the pump after the next present: 22050 + 735 ticks.
    {"AfterTheStartPause", {Op::Read, Op::StartPause, Op::Present}, 0, {Op::Pump, Op::Present}, 516},
    {"DuringAWaitingPlay", {Op::Read}, 13230, {Op::Wait, Op::Present, Op::Pump}, 300},
    {"AsAWaitingPlayEnds", {Op::Read}, kClipFrames, {Op::Wait, Op::Present}, 1000},
    {"RightAfterARead", {Op::Read}, 0, {Op::Present, Op::Pump}, 0},
};

class ScriptClockClose : public testing::TestWithParam<CloseCase> {};

TEST_P(ScriptClockClose, SeenLiveOrReadBackTheGameSeesTheSame) {
  const CloseCase& c = GetParam();
  const bool waiting = c.after.front() == Op::Wait;

  kit::ScriptClock live(0, {}, true);
  Game played(live);
  std::vector<Seen> liveSeen;
  for (Op op : c.before) liveSeen.push_back(played.Do(op));
  if (waiting) played.Play();
  const kit::ScriptLine line = live.CloseLine(c.waited);
  EXPECT_EQ(line.kind, Kind::Close);
  EXPECT_EQ(line.milliseconds, c.milliseconds);
  live.Take(line);
  for (Op op : c.after) liveSeen.push_back(played.Do(op));
  EXPECT_NE(liveSeen.back().result, 0) << "the window is still open";

  // The script: one frame of no keys for each read, then the line.
  std::vector<kit::ScriptLine> script;
  for (Op op : c.before) {
    if (op == Op::Read) script.push_back({Kind::Keys, 1, {}, -1});
  }
  script.push_back(line);
  kit::ScriptClock replayed(0, script, false);
  Game again(replayed);
  std::vector<Seen> replaySeen;
  for (Op op : c.before) replaySeen.push_back(again.Do(op));
  if (waiting) again.Play();
  for (Op op : c.after) replaySeen.push_back(again.Do(op));
  EXPECT_EQ(liveSeen, replaySeen);
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptClockClose, testing::ValuesIn(kCloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// SDL reports the window hidden and shown again while it opens: a spell before the first read. It counts
// at the first pump, before the first frame is read, as a script's leading `inactive` does; a spell the
// window first sees at a read counts before that read. Neither moves the sound's clock.
TEST(ScriptClock, AnInactiveSpellCountsBeforeTheReadThatFollowsIt) {
  const kit::ScriptLine spell{Kind::Inactive, 0, {}, 1000};
  constexpr int64_t kSpell = 44100;

  kit::ScriptClock script(0, {spell, {Kind::Keys, 1, {}, -1}}, false);
  Game fromScript(script);
  fromScript.Play();
  EXPECT_EQ(fromScript.Do(Op::Present), (Seen{0, 735}));
  EXPECT_EQ(fromScript.Do(Op::Pump), (Seen{0, 735 + kSpell}));
  EXPECT_EQ(fromScript.Do(Op::Read), (Seen{0, 735 + kSpell}));
  EXPECT_EQ(fromScript.mixer().VoiceRemaining(1), kClipFrames - 735);

  // Live, seen during the first pump, or only at the first read.
  for (Op seenAt : {Op::Pump, Op::Read}) {
    kit::ScriptClock live(0, {}, true);
    Game played(live);
    played.Play();
    played.Do(Op::Present);
    if (seenAt == Op::Read) played.Do(Op::Pump);
    live.Take(spell);
    EXPECT_EQ(played.Do(seenAt), (Seen{0, 735 + kSpell}));
    EXPECT_EQ(played.Do(Op::Read), (Seen{0, 735 + kSpell}));
  }
}

// A spell cut short by the close counts only up to the close.
TEST(ScriptClock, ACloseEndsAnInactiveSpell) {
  kit::ScriptClock script(
      0, {{Kind::Keys, 1, {}, -1}, {Kind::Inactive, 0, {}, 5000}, {Kind::Close, 0, {}, 1000}}, false);
  Game game(script);
  game.Do(Op::Read);
  EXPECT_EQ(game.Do(Op::Present), (Seen{0, 735}));
  EXPECT_EQ(game.Do(Op::Pump), (Seen{-1, 44100}));
}

// Practice from a recording: the script's lines play, then the player takes over and the lines come as
// they happen. The lines played and taken, read back as one script, give the game the very same answers.
TEST(ScriptClock, TakingOverKeepsTheTimeAndDropsTheRestOfTheScript) {
  const std::vector<kit::ScriptLine> watched = {
      {Kind::Keys, 2, {kKeyRight}, -1}, {Kind::Inactive, 0, {}, 1000}, {Kind::Keys, 3, {}, -1},
      {Kind::Inactive, 0, {}, 500},     {Kind::Close, 0, {}, 100},
  };
  const std::vector<Op> frame = {Op::Present, Op::Pump, Op::Read};
  kit::ScriptClock clock(0, watched, false);
  std::vector<kit::ScriptLine> lines;
  clock.OnPlayed([&lines](const kit::ScriptLine& line) { lines.push_back(line); });
  Game played(clock);
  std::vector<Seen> seen;
  for (int n = 0; n < 3; ++n) {
    for (Op op : frame) seen.push_back(played.Do(op));
  }
  EXPECT_EQ(lines.size(), 4u);  // three frames and the spell between them
  seen.push_back(played.Do(Op::Present));
  seen.push_back(played.Do(Op::Pump));
  clock.TakeOver();
  seen.push_back(played.Do(Op::Read));
  lines.push_back({Kind::Keys, 1, {kKeySpace}, -1});
  for (Op op : frame) seen.push_back(played.Do(op));
  lines.push_back({Kind::Keys, 1, {}, -1});
  seen.push_back(played.Do(Op::Present));
  EXPECT_EQ(seen.back(), (Seen{0, 6 * 735 + 44100})) << "the script's close came and went";
  const kit::ScriptLine close = clock.CloseLine(0);
  lines.push_back(close);
  clock.Take(close);
  seen.push_back(played.Do(Op::Pump));
  EXPECT_EQ(seen.back().result, -1);

  kit::ScriptClock replayed(0, lines, false);
  Game again(replayed);
  std::vector<Seen> replaySeen;
  for (int n = 0; n < 5; ++n) {
    for (Op op : frame) replaySeen.push_back(again.Do(op));
  }
  replaySeen.push_back(again.Do(Op::Present));
  replaySeen.push_back(again.Do(Op::Pump));
  EXPECT_EQ(replaySeen, seen);
}

// Taking over, again and again: a watched recording taken over (its lines handed on as the game reaches
// them), and a rewound game, whose own lines play again and end where the player takes over. Whatever
// comes between (another take-over, a spell, a close), the lines the game was given, read back as one
// script, give it the very same answers.
// kSpell: an inactive spell of 500 ms, taken just before the next frame's read.
enum class Step { kFrame, kTakeOver, kSpell, kClose };

struct RepeatedTakeOver {
  const char* name;
  std::vector<kit::ScriptLine> script;
  bool rewound;  // the script is the game's own lines, taken over where they end (no close of its own)
  std::vector<Step> steps;
  bool closed;  // the game ends closed
};

const RepeatedTakeOver kRepeatedTakeOvers[] = {
    {"Once",
     {{Kind::Keys, 3, {kKeyRight}, -1}, {Kind::Close, 0, {}, 5000}},
     false,
     {Step::kFrame, Step::kFrame, Step::kTakeOver, Step::kFrame, Step::kFrame, Step::kClose, Step::kFrame},
     true},
    {"Twice",
     {{Kind::Keys, 3, {kKeyRight}, -1}, {Kind::Close, 0, {}, 5000}},
     false,
     {Step::kFrame, Step::kTakeOver, Step::kFrame, Step::kTakeOver, Step::kFrame, Step::kFrame},
     false},
    // The script's spell not yet held goes; one the window sees after the take-over passes.
    {"AfterASpell",
     {{Kind::Keys, 2, {kKeyRight}, -1}, {Kind::Inactive, 0, {}, 1000}, {Kind::Keys, 3, {}, -1}},
     false,
     {Step::kFrame, Step::kFrame, Step::kTakeOver, Step::kSpell, Step::kTakeOver, Step::kFrame, Step::kFrame},
     false},
    // The close box while the recording was still watched: the take-over keeps it, and hands it on.
    {"AfterACloseWasTaken",
     {{Kind::Keys, 5, {kKeyRight}, -1}, {Kind::Close, 0, {}, 5000}},
     false,
     {Step::kFrame, Step::kFrame, Step::kClose, Step::kTakeOver, Step::kFrame},
     true},
    // A rewound game: its lines to the frame it went back to, then the player's.
    {"Rewound",
     {{Kind::Keys, 2, {kKeyRight}, -1}, {Kind::Inactive, 0, {}, 1000}, {Kind::Keys, 1, {kKeyUp}, -1}},
     true,
     {Step::kFrame, Step::kFrame, Step::kFrame, Step::kFrame, Step::kFrame, Step::kClose, Step::kFrame},
     true},
    // ... with a spell seen by the player's first read, which it holds.
    {"RewoundWithASpellAtTheTakeOver",
     {{Kind::Keys, 2, {kKeyRight}, -1}},
     true,
     {Step::kFrame, Step::kFrame, Step::kSpell, Step::kFrame, Step::kFrame},
     false},
    // ... back to the first frame: no line of its own, the player's from the first read.
    {"RewoundToTheFirstFrame",
     {},
     true,
     {Step::kFrame, Step::kTakeOver, Step::kFrame, Step::kClose, Step::kFrame},
     true},
};

// A spell the window sees at a read passes there, and one read back from a script at the pump before
// it: the game sees no time between the two, so a pump's result is compared, not its time.
Seen AfterCall(Game& game, Op op) {
  Seen seen = game.Do(op);
  if (op == Op::Pump) seen.time = 0;
  return seen;
}

class ScriptClockTakeOver : public testing::TestWithParam<RepeatedTakeOver> {};

TEST_P(ScriptClockTakeOver, TheLinesGivenReplayTheSameGame) {
  const RepeatedTakeOver& c = GetParam();
  kit::ScriptClock clock(0, c.script, false);
  // The game's lines: a rewound game's own to start with; a watched one's as the clock hands them on.
  std::vector<kit::ScriptLine> lines = c.rewound ? c.script : std::vector<kit::ScriptLine>{};
  if (c.rewound) {
    clock.TakeOverAtEnd();
  } else {
    clock.OnPlayed([&lines](const kit::ScriptLine& line) { lines.push_back(line); });
  }
  Game played(clock);
  std::vector<Seen> seen;
  bool spellBeforeRead = false;
  for (Step step : c.steps) {
    // What the window does: a live line is the game's as it happens; a watched one's close is handed
    // on by the clock once reached.
    const bool live = clock.Live() || c.rewound;
    switch (step) {
      case Step::kFrame:
        // The frame protocol ends at the first call that fails.
        for (Op op : {Op::Present, Op::Pump, Op::Read}) {
          if (op == Op::Read && spellBeforeRead) {
            // Seen by the read, as the window's hold before it takes it.
            const kit::ScriptLine spell{Kind::Inactive, 0, {}, 500};
            lines.push_back(spell);
            clock.Take(spell);
            spellBeforeRead = false;
          }
          if (op == Op::Read && clock.Over()) clock.TakeOver();
          seen.push_back(AfterCall(played, op));
          if (seen.back().result != 0) break;
          if (op == Op::Read && clock.Live()) lines.push_back({Kind::Keys, 1, {}, -1});
        }
        break;
      case Step::kTakeOver:
        clock.TakeOver();
        EXPECT_TRUE(clock.Live());
        break;
      case Step::kSpell:
        spellBeforeRead = true;
        break;
      case Step::kClose: {
        const kit::ScriptLine close = clock.CloseLine(0);
        if (live) lines.push_back(close);
        clock.Take(close);
        break;
      }
    }
  }
  EXPECT_EQ(seen.back().result != 0, c.closed);
  clock.Finish();

  kit::ScriptClock replayed(0, lines, false);
  Game again(replayed);
  std::vector<Seen> replaySeen;
  for (Step step : c.steps) {
    if (step != Step::kFrame) continue;
    for (Op op : {Op::Present, Op::Pump, Op::Read}) {
      replaySeen.push_back(AfterCall(again, op));
      if (replaySeen.back().result != 0) break;
    }
  }
  EXPECT_EQ(replaySeen, seen);
}

INSTANTIATE_TEST_SUITE_P(Lines, ScriptClockTakeOver, testing::ValuesIn(kRepeatedTakeOvers),
                         [](const testing::TestParamInfo<RepeatedTakeOver>& info) {
                           return info.param.name;
                         });

}  // namespace
