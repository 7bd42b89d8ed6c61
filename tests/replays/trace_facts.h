// The readable facts of a trace: what a person checks first when a replay changes. Each is one line,
// so that a change shows exactly which fact moved.
#pragma once

#include <string>
#include <vector>

#include "trace_reader.h"

// "game 1 begins at t 23520", "game 1: text at (200, 240) in 0xFF00FF00 in play ticks 751 to 999: ..."
// (each line the play screen showed, for as long as it stayed), "game 1: defeat by the Wanderer at clock
// 500, stopped music1, held for 1500 ms" (the defeat sound),
// "game 1: Beam from play tick 799", "game 1: goal in play tick 5201, held for 3500 ms",
// "ending line y 200 first drawn in ending tick 201", "exit 0", "frames 5640, last t 4143420",
// "final state playerX=... ..." (every field in the table's order).
std::vector<std::string> TraceFacts(const std::vector<Json>& trace);
