// Routes for the scenario tests, planned against the Wanderer's path of a fixed epoch.
#pragma once

#include <stdexcept>

#include "headless_run.h"
#include "kit/clock/script_line.h"
#include "route_planner.h"

constexpr int64_t kScenarioEpoch = kit::kDefaultEpoch;
// Tick 1 rolls after three presented frames (the Screen cycle's, the title's, play's first) and the
// 500 ms pause that follows Space.
constexpr int64_t kFirstGameRollTime = 3 * kit::kTicksPerFrame + kit::kTicksPerSecond / 2;

// Appends a planned route to `script`; throws when the planner finds none.
inline void AppendRoute(Script& script, const RouteRequest& request) {
  const auto route = PlanRoute(request);
  if (!route) throw std::runtime_error("no route");
  for (const auto& keys : *route) script.Hold(1, keys);
}

// A first game in which the Wanderer catches the player exactly in tick `tick`.
inline Script CaughtByTheWandererIn(int tick) {
  RouteRequest request;
  request.epoch = kScenarioEpoch;
  request.firstRollTime = kFirstGameRollTime;
  request.lastTick = tick;
  request.goal = [](Point) { return true; };
  request.touchWandererAtLastTick = true;
  Script script = StartGame();
  AppendRoute(script, request);
  return script;
}

// A first game in which the Missile catches the player in tick 1002: it waits at (640, 420) and first
// moves in that tick, two pixels left, onto a player standing at (592, 420), 46 px away.
inline Script CaughtByTheMissileIn1002() {
  RouteRequest request;
  request.epoch = kScenarioEpoch;
  request.firstRollTime = kFirstGameRollTime;
  request.lastTick = 1002;
  request.goal = [](Point p) { return p.x == 592 && p.y == 420; };
  Script script = StartGame();
  AppendRoute(script, request);
  return script;
}

// A first game won through the gate: the Beam from tick 799 destroys the Missile that waits at (640, 420)
// in tick 1000, and the player reaches the goal in tick 5201, the first in which the gate stands open.
constexpr int kWinBeamTick = 799;
constexpr int kWinGoalTick = 5201;
inline Script WonThroughTheGate() {
  RouteRequest request;
  request.epoch = kScenarioEpoch;
  request.firstRollTime = kFirstGameRollTime;
  request.lastTick = kWinGoalTick;
  request.goal = [](Point p) { return p.x > 550 && p.y > 420; };
  request.beamTick = kWinBeamTick;
  request.beamPlace = [](Point p) { return p.y > 420 - 240; };
  Script script = StartGame();
  AppendRoute(script, request);
  return script;
}
