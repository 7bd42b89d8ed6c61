#include "trace_facts.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr int64_t kTicksPerFrame = 735;
constexpr int64_t kTicksPerSecond = 44100;
constexpr int64_t kBlack = 0xFF000000;
constexpr int kEndingLineX = 10;
// The Missile's eight headings take these Picture table slots.
constexpr int64_t kMissileFirstSlot = 14;
constexpr int64_t kMissileLastSlot = 21;

bool Is(const Json& call, const char* op) { return call[size_t{0}].text == op; }
int64_t Arg(const Json& call, size_t i) { return call[i + 1].number; }

std::string StateLine(const Json& state) {
  std::string line = "final state";
  for (const auto& [name, value] : state.fields) line += " " + name + "=" + std::to_string(value.number);
  return line;
}

// A line of text drawn in consecutive play ticks of one game.
struct TextRun {
  int64_t x, y, colour;
  std::string text;
  int64_t first, last;
};

std::string Hex(int64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "0x%08llX", static_cast<unsigned long long>(value));
  return buffer;
}

// How long the game waited between two frames beyond the one frame's own time: the defeat sound, or
// the clear jingle and the pause after it.
std::string HeldFor(const Json& before, const Json& after) {
  const int64_t ticks = after["t"].number - before["t"].number - kTicksPerFrame;
  return std::to_string(ticks * 1000 / kTicksPerSecond) + " ms";
}

}  // namespace

std::vector<std::string> TraceFacts(const std::vector<Json>& trace) {
  std::vector<std::string> facts;
  int game = 0;
  std::string lastScreen;
  const Json* previous = nullptr;  // the frame object before the current one
  const Json* lastFrame = nullptr;
  bool superSeen = false;
  bool beamSeen = false;
  std::set<int64_t> linesSeen;
  int64_t frames = 0;
  std::vector<TextRun> runs;  // the lines drawn in the current game's play ticks, by their first tick
  auto inGame = [&](const std::string& fact) { return "game " + std::to_string(game) + ": " + fact; };
  auto writeRuns = [&] {
    for (const TextRun& r : runs) {
      facts.push_back(inGame("text at (" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") in " +
                             Hex(r.colour) + " in play ticks " + std::to_string(r.first) + " to " +
                             std::to_string(r.last) + ": " + r.text));
    }
    runs.clear();
  };

  for (const Json& object : trace) {
    const Json& calls = object["calls"];
    const bool isExit = !object["exit"].IsNull();
    const std::string screen = isExit ? "" : object["screen"].text;
    const Json& state = object["state"];
    if (screen == "play" && lastScreen == "title") {
      ++game;
      superSeen = beamSeen = false;
      facts.push_back("game " + std::to_string(game) + " begins at t " + std::to_string(object["t"].number));
    }

    // The text a play tick drew, by the tick's number: the clock after its advance, which every line of
    // the play screen waits for.
    if (lastScreen == "play" && previous != nullptr) {
      const int64_t tick = (*previous)["state"]["stageClock"].number + 1;
      for (const Json& call : calls.items) {
        if (!Is(call, "DrawLabel")) continue;
        const TextRun line{Arg(call, 0), Arg(call, 1), Arg(call, 3), call[3].text, tick, tick};
        auto same = [&](const TextRun& r) {
          return r.x == line.x && r.y == line.y && r.colour == line.colour && r.text == line.text &&
                 r.last == tick - 1;
        };
        const auto run = std::find_if(runs.begin(), runs.end(), same);
        if (run == runs.end()) {
          runs.push_back(line);
        } else {
          run->last = tick;
        }
      }
    }
    if (screen != "play") writeRuns();

    bool missileDrawn = false;
    std::string stopped = "nothing";
    for (const Json& call : calls.items) {
      if (Is(call, "DrawPicture") && Arg(call, 2) >= kMissileFirstSlot && Arg(call, 2) <= kMissileLastSlot) {
        missileDrawn = true;
      }
      if (Is(call, "StopSoundClip"))
        stopped = call[1].text.empty() ? std::to_string(Arg(call, 0)) : call[1].text;
      if (Is(call, "PlaySoundFileOnce") && previous != nullptr) {
        // A Wanderer contact ends the tick before the clock moves and before the Missile is drawn; a
        // Missile contact comes after both.
        const int64_t clock = (*previous)["state"]["stageClock"].number + (missileDrawn ? 1 : 0);
        facts.push_back(inGame(std::string("defeat by the ") + (missileDrawn ? "Missile" : "Wanderer") +
                               " at clock " + std::to_string(clock) + ", stopped " + stopped + ", held for " +
                               HeldFor(*previous, object)));
      }
      if (Is(call, "Sleep") && Arg(call, 0) == 1000 && screen == "ending" && previous != nullptr) {
        facts.push_back(inGame("goal in play tick " +
                               std::to_string((*previous)["state"]["stageClock"].number + 1) + ", held for " +
                               HeldFor(*previous, object)));
      }
      if (Is(call, "DrawLabel") && Arg(call, 0) == kEndingLineX && Arg(call, 3) == kBlack &&
          linesSeen.insert(Arg(call, 1)).second) {
        const int64_t tick = state.IsNull()
                                 ? previous == nullptr ? 0 : (*previous)["state"]["endingTicks"].number + 1
                                 : state["endingTicks"].number;
        facts.push_back("ending line y " + std::to_string(Arg(call, 1)) + " first drawn in ending tick " +
                        std::to_string(tick) + ": " + call[3].text);
      }
    }
    if (isExit) {
      facts.push_back("exit " + std::to_string(object["exit"].number));
      continue;
    }
    if (state["superActive"].number == 1 && !superSeen) {
      superSeen = true;
      facts.push_back(inGame("Super form from play tick " + std::to_string(state["stageClock"].number)));
    }
    if (state["beamActive"].number == 1 && !beamSeen) {
      beamSeen = true;
      facts.push_back(inGame("Beam from play tick " + std::to_string(state["stageClock"].number)));
    }
    ++frames;
    lastScreen = screen;
    previous = lastFrame = &object;
  }
  if (lastFrame != nullptr) {
    facts.push_back("frames " + std::to_string(frames) + ", last t " +
                    std::to_string((*lastFrame)["t"].number) + " on the " + (*lastFrame)["screen"].text +
                    " screen");
    facts.push_back(StateLine((*lastFrame)["state"]));
  }
  return facts;
}
