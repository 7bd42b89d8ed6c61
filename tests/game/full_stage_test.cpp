// One whole first game, from the Title screen to the Ending: a route planned around the Wanderer, the
// Beam fired from tick 799 so that it destroys the waiting Missile in tick 1000 for good, and the goal
// reached in tick 5201, the first in which the gate stands open.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "kit/assets/language.h"
#include "kit/assets/text.h"
#include "kit/kit.h"
#include "scenario_routes.h"

namespace {

constexpr int64_t kEpoch = kScenarioEpoch;
constexpr int kGoalTick = kWinGoalTick;
constexpr int kBeamTick = kWinBeamTick;
constexpr int kEndingTicks = 420;
constexpr int64_t kFirstRollTime = kFirstGameRollTime;

Script RouteToTheEnding() {
  static std::optional<Script> planned;
  if (planned) return *planned;
  planned = WonThroughTheGate();
  return *planned;
}

class FullStageTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Script script = RouteToTheEnding();
    script.Hold(kEndingTicks, {});
    run = new RunRecord(RunHeadless(kEpoch, script));
  }
  static void TearDownTestSuite() { delete run; }

  // Calls with `op` in each play tick of the first game, by tick.
  static std::map<int, std::vector<kit::KitCall>> PlayCalls(const std::string& op) {
    std::vector<int> tickOfFrame(run->frames.size(), 0);
    int tick = 0;
    for (size_t f = 0; f < run->frames.size(); ++f) {
      if (run->frames[f].screen == Screen::Play && run->frames[f].game == 1) tickOfFrame[f] = ++tick;
    }
    std::map<int, std::vector<kit::KitCall>> byTick;
    for (const CallRecord& c : run->calls) {
      if (c.frame >= 0 && tickOfFrame[c.frame] > 0 && kit::OpName(c.call.op) == op)
        byTick[tickOfFrame[c.frame]].push_back(c.call);
    }
    return byTick;
  }

  static RunRecord* run;
};
RunRecord* FullStageTest::run = nullptr;

int64_t Int(const kit::KitCall& call, size_t i) { return std::get<int64_t>(call.args[i]); }

TEST_F(FullStageTest, PlaysToTheGoalAndEndsWhenTheWindowCloses) {
  // Once closed, the Ending loop's test fails, step 27 goes back to the Play loop's test, and each loop
  // after it fails in turn: Play, Game over, the Screen cycle.
  EXPECT_EQ(run->TickCount(Screen::Ending), kEndingTicks + 1);
  EXPECT_EQ(run->TickCount(Screen::Play), kGoalTick + 1);
  EXPECT_EQ(run->TickCount(Screen::GameOver), 1);
  EXPECT_EQ(std::count_if(run->frames.begin(), run->frames.end(),
                          [](const FrameRecord& f) { return f.screen == Screen::Cycle; }),
            2);
  EXPECT_EQ(run->frames.back().screen, Screen::Cycle);
  EXPECT_EQ(run->exitCode, 0);
  const GameState& last = run->frames.back().state;
  EXPECT_EQ(last.stageClock, kGoalTick);
  EXPECT_EQ(last.endingTicks, kEndingTicks);
}

TEST_F(FullStageTest, WandererFollowsTheDiceOfEachCalendarSecondInBothPhases) {
  std::vector<Point> endOfTick;
  WandererPath(kEpoch, kFirstRollTime, kGoalTick, &endOfTick);
  for (int tick = 1; tick < kGoalTick; ++tick) {
    const GameState& after = run->frames[*run->FrameOf(Screen::Play, tick + 1)].state;
    ASSERT_EQ(after.wandererX, endOfTick[tick].x) << "tick " << tick;
    ASSERT_EQ(after.wandererY, endOfTick[tick].y) << "tick " << tick;
  }
}

TEST_F(FullStageTest, PhantomShowsUpInTheUpperLeftInTick3701) {
  const auto phantomDrawn = [](int tick) {
    for (const auto& call : run->CallsIn(*run->FrameOf(Screen::Play, tick), "DrawPicture")) {
      if (Int(call, 0) == 0 && Int(call, 1) == 0 && Int(call, 2) == run->pictures[12]) return true;
    }
    return false;
  };
  EXPECT_FALSE(phantomDrawn(3700));
  EXPECT_TRUE(phantomDrawn(3701));
  const GameState& before = run->frames[*run->FrameOf(Screen::Play, 3701)].state;
  EXPECT_EQ(before.phantomX, 48);
  EXPECT_EQ(before.phantomY, 48);
}

TEST_F(FullStageTest, BeamInTick1000DestroysTheMissileForGood) {
  const GameState& before = run->frames[*run->FrameOf(Screen::Play, 1000)].state;
  EXPECT_TRUE(before.missileAlive);
  EXPECT_EQ(before.beamTimer, 200);
  for (int tick : {1001, 1100, 3000, kGoalTick}) {
    EXPECT_FALSE(run->frames[*run->FrameOf(Screen::Play, tick)].state.missileAlive) << "tick " << tick;
  }
}

TEST_F(FullStageTest, MusicCuesByTick) {
  const SoundTable& s = run->sounds;
  // The assets are part of the game: a clip that does not load is a fault to show, not a test to leave out.
  for (int i = 0; i < kSoundCount; ++i)
    ASSERT_GE(ClipHandle(s, i), 0) << ClipName(i) << " did not load from the assets folder";
  const std::map<int, std::vector<std::pair<int32_t, int>>> expected = {
      {1, {{s.music1, kPlayLooped}}},    {751, {{s.chime, kPlayOnce}}},     {1001, {{s.music2, kPlayLooped}}},
      {1951, {{s.chime, kPlayOnce}}},    {2301, {{s.music3, kPlayLooped}}}, {3251, {{s.chime, kPlayOnce}}},
      {3701, {{s.music4, kPlayLooped}}}, {4651, {{s.chime, kPlayOnce}}},
  };
  std::map<int, std::vector<std::pair<int32_t, int>>> played;
  for (const auto& [tick, calls] : PlayCalls("PlaySoundClip")) {
    if (tick == kGoalTick) continue;  // the clear jingle
    for (const auto& call : calls) played[tick].push_back({Int(call, 0), Int(call, 1)});
  }
  EXPECT_EQ(played, expected);
}

TEST_F(FullStageTest, MusicStopsByTick) {
  const SoundTable& s = run->sounds;
  std::map<int, std::vector<int64_t>> expected = {{750, {s.music1}}, {1950, {s.music2}}, {3250, {s.music3}}};
  for (int tick = 2001; tick <= 2299; ++tick) expected[tick] = {s.music2};
  for (int tick = 3301; tick <= 3699; ++tick) expected[tick] = {s.music3};
  expected[kGoalTick] = {s.music4};  // the ending sequence
  std::map<int, std::vector<int64_t>> stopped;
  for (const auto& [tick, calls] : PlayCalls("StopSoundClip")) {
    for (const auto& call : calls) stopped[tick].push_back(Int(call, 0));
  }
  EXPECT_EQ(stopped, expected);
}

TEST_F(FullStageTest, GoalRunsTheEndingSequenceInsideTheGoalTick) {
  const int goal = *run->FrameOf(Screen::Play, kGoalTick);
  std::vector<std::string> ops;
  for (const CallRecord& c : run->calls) {
    const std::string op = kit::OpName(c.call.op);
    if (c.frame == goal && op != "DrawPicture" && op != "DrawLabel") ops.push_back(op);
  }
  ASSERT_GE(run->sounds.clearJingle, 0) << "the clear jingle did not load from the assets folder";
  EXPECT_EQ(ops, (std::vector<std::string>{"ClearFrame", "StopSoundClip", "PlaySoundClip", "Sleep"}));
  const auto sleeps = run->CallsIn(goal, "Sleep");
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(Int(sleeps[0], 0), 1000);
  // The gate stands open in the goal tick.
  const GameState& after = run->frames[*run->FrameOf(Screen::Ending, 1)].state;
  EXPECT_GT(after.playerX, 550);
  EXPECT_GT(after.playerY, 420);
}

// The game's lines as the whole stage and the Ending draw them: each has an English line, which ends inside
// the 640 px frame from the same place, its edge included.
TEST_F(FullStageTest, EveryLineHasAnEnglishLineThatFitsTheFrame) {
  std::set<std::pair<int64_t, std::string>> drawn;
  for (const CallRecord& c : run->calls) {
    if (c.call.op == kit::KitOp::DrawLabel)
      drawn.insert({Int(c.call, 0), std::get<std::string>(c.call.args[2])});
  }
  EXPECT_EQ(drawn.size(), kit::GameLines().size());  // every line once, and no line the game never draws
  kit::TextRenderer text;
  ASSERT_TRUE(text.Ready());
  for (const auto& [x, line] : drawn) {
    const char* english = kit::LineToDraw(line.c_str(), kit::Language::kEnglish);
    ASSERT_NE(english, line.c_str()) << line << " has no English line";
    EXPECT_LE(text.Width(english, true), 640 - x) << english;
  }
}

TEST(FullStageEscapeTest, EscapeOnTheEndingScreenEndsWithCodeOne) {
  Script script = RouteToTheEnding();
  script.Hold(5, {}).Hold(1, {kKeyEscape}).Hold(5, {});
  const RunRecord run = RunHeadless(kEpoch, script);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.TickCount(Screen::Ending), 6);
  ASSERT_FALSE(run.calls.empty());
  EXPECT_EQ(run.calls.back().call.op, kit::KitOp::KitEnd);
}

}  // namespace
