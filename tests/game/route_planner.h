// Plans a player's route through one game. The Wanderer's path does not depend on the player, only on
// the calendar second of each tick, so with the epoch fixed it is known in advance and a route around
// it (or into it, at a chosen tick) can be found by search over the 4 px grid of player centres.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct Point {
  int32_t x;
  int32_t y;
};

// The Wanderer's centre as the contact check of step 15b sees it, for ticks 1 .. lastTick (index 0 is
// its start). `firstRollTime` is the virtual time (1/44100 s) at which tick 1 rolls its dice. With
// `endOfTick`, also where each tick leaves it, after the second phase's step.
std::vector<Point> WandererPath(int64_t epoch, int64_t firstRollTime, int lastTick,
                                std::vector<Point>* endOfTick = nullptr);

struct RouteRequest {
  int64_t epoch = 0;
  int64_t firstRollTime = 0;
  int lastTick = 0;
  // The position the route must have after tick lastTick's bounds step.
  std::function<bool(Point)> goal;
  // When true, tick lastTick instead walks into the Wanderer: the route is safe before it and touches in it.
  bool touchWandererAtLastTick = false;
  // Tick in which K starts the Beam (0: none); the player then stands still and is shielded until the
  // Beam ends. `beamPlace` must accept the position the Beam is fired from.
  int beamTick = 0;
  std::function<bool(Point)> beamPlace;
};

// Keys (arrows, and K in the Beam's tick) for ticks 1 .. lastTick, or nothing when no route exists.
std::optional<std::vector<std::vector<int>>> PlanRoute(const RouteRequest& request);
