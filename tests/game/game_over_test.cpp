/*
 * Checks what a defeat does to the music and to the game state. The music test walks the defeat
 * clock through adjoining windows; the state tests flatten GameState into a map by field name, so
 * that one comparison covers the written fields and the kept ones.
 */
#include "game/shell/game_over.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/shell/run_game.h"

namespace {

struct WindowCase {
  int32_t first, last;
  // A pointer to member names the clip without needing a loaded table; null means that no music is
  // stopped.
  int32_t SoundTable::*clip;
};

TEST(DefeatTest, MusicStoppedByTheDefeatClock) {
  const WindowCase cases[] = {
      {0, 899, &SoundTable::music1},     {900, 1000, nullptr},
      {1001, 2199, &SoundTable::music2}, {2200, 2300, nullptr},
      {2301, 3599, &SoundTable::music3}, {3600, 3700, nullptr},
      {3701, 9000, &SoundTable::music4},
  };
  for (const WindowCase& c : cases) {
    for (int32_t clock = c.first; clock <= c.last; ++clock) {
      ASSERT_EQ(MusicStoppedByDefeat(clock), c.clip) << "clock " << clock;
    }
  }
}

std::map<std::string, int64_t> Fields(const GameState& s) {
  std::map<std::string, int64_t> fields;
  ForEachField(s, [&](const char* name, int64_t value) { fields[name] = value; });
  return fields;
}

TEST(GameOverTest, ResetWritesTheNextGameAndKeepsTheRest) {
  GameState s;
  // Every field different from anything the reset writes.
  int32_t n = 7000;
  // Flags start as the opposite of what the reset writes, the other fields count up from 7000, so
  // a skipped write shows.
  s = GameState{n++, n++, n++, n++, n++, 1, n++, n++, 1, n++, 1,   n++,
                n++, n++, n++, n++, n++, 0, n++, n++, 0, n++, n++, n++};
  const auto before = Fields(s);
  ApplyGameOverReset(s);
  auto expected = before;
  const std::map<std::string, int64_t> written = {
      {"jumping", 0},    {"beamActive", 0}, {"superActive", 0}, {"missileAlive", 1}, {"phantomAlive", 1},
      {"playerX", 100},  {"playerY", 100},  {"wandererX", 500}, {"wandererY", 360},  {"missileX", 640},
      {"missileY", 480}, {"phantomX", 48},  {"phantomY", 48},   {"superTimer", 0},   {"beamTimer", 0},
  };
  // A misspelt name would add a key here and fail the comparison.
  for (const auto& [name, value] : written) expected[name] = value;
  EXPECT_EQ(Fields(s), expected);
}

TEST(GameStateTest, StartUpDiffersFromTheResetOnlyInTheMissilesHeight) {
  GameState s = StartUpState();
  EXPECT_EQ(s.missileY, 420);
  EXPECT_EQ(s.missileFrame, 19);
  auto expected = Fields(s);
  ApplyGameOverReset(s);
  expected["missileY"] = 480;
  EXPECT_EQ(Fields(s), expected);
}

}  // namespace
