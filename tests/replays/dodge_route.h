// A route that keeps away from the Missile as well as the Wanderer: the Wanderer's path is fixed by
// the calendar, so the positions from which the goal can still be reached safely are known backwards
// from the last tick; forwards, each tick takes the step among those that leaves the homing Missile
// farthest away. Nothing guarantees the Missile never catches up; the caller replays and checks.
#pragma once

#include <optional>
#include <vector>

#include "../game/route_planner.h"

// Keys for ticks 1 .. lastTick of a first game ending where `goal` accepts, or nothing when the
// Wanderer leaves no way there.
std::optional<std::vector<std::vector<int>>> PlanDodge(int64_t epoch, int64_t firstRollTime, int lastTick,
                                                       const std::function<bool(Point)>& goal);
