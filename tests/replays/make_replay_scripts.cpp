// Writes the golden replay scripts: routes planned around the Wanderer's dice-fixed path, as script
// text. Run it again only when the game or the assets change how a game unfolds:
//   build-test/tests/replays/make_replay_scripts tests/replays
// then regenerate the expected facts (see the README's "Replays").
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/scenario_routes.h"
#include "dodge_route.h"
#include "kit/kit.h"
#include "programs/replay/script_reader.h"

namespace {

constexpr int kEndingTicks = 420;

std::string KeyList(const std::vector<int>& keys) {
  if (keys.empty()) return "-";
  std::string list;
  for (int code : keys) {
    const std::string_view name = replay::KeyNameOfCode(code);
    list += (list.empty() ? "" : ",") + (name.empty() ? std::to_string(code) : std::string(name));
  }
  return list;
}

// The script as text, runs of equal keys folded into one line.
std::string ScriptText(const std::string& about, const Script& script) {
  std::ostringstream out;
  out << about << "epoch " << kScenarioEpoch << "\n";
  const auto& steps = script.steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    const kit::ScriptLine& s = steps[i];
    if (s.kind == kit::ScriptLine::Kind::Close) {
      out << "close" << (s.milliseconds >= 0 ? " +" + std::to_string(s.milliseconds) : "") << "\n";
    } else if (s.kind == kit::ScriptLine::Kind::Inactive) {
      out << "inactive " << s.milliseconds << "\n";
    } else {
      int64_t frames = s.frames;
      while (i + 1 < steps.size() && steps[i + 1].kind == s.kind && steps[i + 1].keys == s.keys) {
        frames += steps[++i].frames;
      }
      out << frames << " " << KeyList(s.keys) << "\n";
    }
  }
  return out.str();
}

Script WithStep(Script script, kit::ScriptLine::Kind kind, int64_t ms) {
  kit::ScriptLine step;
  step.kind = kind;
  step.milliseconds = ms;
  script.steps.push_back(step);
  return script;
}

// Beam from tick 799, so that it destroys the waiting Missile in tick 1000; the goal in tick 5201, the
// first in which the gate stands open; then the whole Ending screen and the close box.
Script Win() {
  Script script = WonThroughTheGate();
  return script.Hold(kEndingTicks, {}).Close();
}

// Caught by the Wanderer at clock 500; Game over, R, a second game with the Super form from tick 20,
// left with Escape in tick 601.
Script WandererThenSecondGame() {
  Script script = CaughtByTheWandererIn(501);
  script.Hold(5, {}).Hold(1, {kKeyR}).Hold(1, {}).Hold(1, {kKeySpace});
  // The defeat sound moves the calendar on: a first run shows when the second game's first tick rolls.
  const RunRecord probe = RunHeadless(kScenarioEpoch, script);
  const auto first = probe.FrameOf(Screen::Play, 1, 2);
  if (!first) throw std::runtime_error("the probe did not reach a second game");
  RouteRequest request;
  request.epoch = kScenarioEpoch;
  request.firstRollTime = probe.frames[*first].time + kit::kTicksPerFrame;
  request.lastTick = 600;
  request.goal = [](Point) { return true; };
  auto route = PlanRoute(request);
  if (!route) throw std::runtime_error("no route for the second game");
  (*route)[19].push_back(kKeyS);
  for (const auto& keys : *route) script.Hold(1, keys);
  return script.Hold(1, {kKeyEscape});
}

// Caught by the Missile in tick 1002.
Script Missile() {
  Script script = CaughtByTheMissileIn1002();
  return script.Hold(3, {}).Close();
}

// The window goes inactive for a second on the Title screen, the Wanderer catches the player at clock
// 899, and the close box is pressed 500 ms into the defeat sound.
Script CloseDuringTheDefeatSound() {
  Script script;
  script.Hold(1, {});
  script = WithStep(script, kit::ScriptLine::Kind::Inactive, 1000);
  script.Hold(1, {kKeySpace});
  RouteRequest request;
  request.epoch = kScenarioEpoch;
  request.firstRollTime = kFirstGameRollTime + kit::kTicksPerSecond;
  request.lastTick = 900;
  request.goal = [](Point) { return true; };
  request.touchWandererAtLastTick = true;
  AppendRoute(script, request);
  return WithStep(script, kit::ScriptLine::Kind::Close, 500);
}

// No Beam and no Super form: the Missile chases the player from tick 1001 to the end, the Phantom
// roams from tick 3701, and the goal is reached in tick 5201 all the same; then Escape on the Ending
// screen. A replay checks the route, since the Missile's homing is only kept at bay, not planned around.
Script Dodge() {
  const auto route = PlanDodge(kScenarioEpoch, kFirstGameRollTime, kWinGoalTick,
                               [](Point p) { return p.x > 550 && p.y > 420; });
  if (!route) throw std::runtime_error("no dodging route");
  Script script = StartGame();
  for (const auto& keys : *route) script.Hold(1, keys);
  script.Hold(60, {}).Hold(1, {kKeyEscape});
  const RunRecord check = RunHeadless(kScenarioEpoch, script);
  if (check.TickCount(Screen::Ending) == 0) {
    throw std::runtime_error("the Missile caught the dodging route in tick " +
                             std::to_string(check.TickCount(Screen::Play)));
  }
  return script;
}

bool Write(const std::string& path, const std::string& text) {
  // Check it reads back as written, so a golden script is never one the reader refuses.
  replay::ScriptInput input;
  std::string error;
  if (!replay::ReadScript(text, &input, &error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) {
    std::cerr << "make_replay_scripts: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_replay_scripts DIR\n";
    return 2;
  }
  const std::string dir = argv[1];
  const std::string made = "# Made by make_replay_scripts from a route planned around the Wanderer.\n";
  try {
    bool ok =
        Write(dir + "/win.script",
              ScriptText("# A win: the Beam, the gate, the goal, the Ending screen, the close box.\n" + made,
                         Win()));
    ok &= Write(
        dir + "/wanderer.script",
        ScriptText(
            "# The Wanderer at clock 500, Game over, R, a second game with the Super form, Escape.\n" + made,
            WandererThenSecondGame()));
    ok &= Write(dir + "/missile.script",
                ScriptText("# The Missile in tick 1002, Game over, the close box.\n" + made, Missile()));
    ok &= Write(
        dir + "/close_during_wait.script",
        ScriptText("# A second inactive on the Title screen, the Wanderer at clock 899, the close box during "
                   "the defeat sound.\n" +
                       made,
                   CloseDuringTheDefeatSound()));
    ok &= Write(
        dir + "/dodge.script",
        ScriptText("# The Missile dodged from tick 1001 to the goal, the Phantom about, Escape on the Ending "
                   "screen.\n" +
                       made,
                   Dodge()));
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "make_replay_scripts: " << e.what() << "\n";
    return 1;
  }
}
