#include "route_planner.h"

#include <algorithm>
#include <bitset>

#include "game/player/walk.h"
#include "game/shell/run_game.h"
#include "game/stage/contact.h"
#include "game/stage/dice.h"
#include "game/stage/wanderer.h"
#include "game/state/field.h"
#include "game/state/game_state.h"
#include "kit/kit.h"

namespace {

constexpr int kColumns = (kFieldRight - kFieldLeft) / 4 + 1;  // 137
constexpr int kRows = (kFieldBottom - kFieldTop) / 4 + 1;     // 97
constexpr int64_t kTicksPerSecond = 44100;
constexpr int64_t kTicksPerFrame = 735;
constexpr int kBeamLastTick = 251;  // the Beam's timer value in the tick it ends

using Row = std::bitset<kColumns>;
using Grid = std::vector<Row>;

Point At(int column, int row) { return {kFieldLeft + 4 * column, kFieldTop + 4 * row}; }

Grid Spread(const Grid& from) {
  Grid to(kRows);
  for (int r = 0; r < kRows; ++r) {
    Row near = from[r];
    if (r > 0) near |= from[r - 1];
    if (r + 1 < kRows) near |= from[r + 1];
    to[r] = near | (near << 1) | (near >> 1);
  }
  return to;
}

void RemoveContacts(Grid& grid, Point w) {
  // Only centres less than 48 px away on both axes can touch.
  for (int r = std::max(0, (w.y - kFieldTop - 48) / 4); r < kRows && r <= (w.y - kFieldTop + 48) / 4; ++r) {
    for (int c = std::max(0, (w.x - kFieldLeft - 48) / 4); c < kColumns && c <= (w.x - kFieldLeft + 48) / 4;
         ++c) {
      const Point p = At(c, r);
      if (Touches(p.x, p.y, w.x, w.y)) grid[r][c] = false;
    }
  }
}

std::vector<int> KeysFor(int dc, int dr) {
  std::vector<int> keys;
  if (dc < 0) keys.push_back(kKeyLeft);
  if (dc > 0) keys.push_back(kKeyRight);
  if (dr < 0) keys.push_back(kKeyUp);
  if (dr > 0) keys.push_back(kKeyDown);
  return keys;
}

}  // namespace

std::vector<Point> WandererPath(int64_t epoch, int64_t firstRollTime, int lastTick,
                                std::vector<Point>* endOfTick) {
  std::vector<Point> path{{kWandererHomeX, kWandererHomeY}};
  if (endOfTick) *endOfTick = path;
  GameState s = StartUpState();
  for (int tick = 1; tick <= lastTick; ++tick) {
    const int64_t second = epoch + (firstRollTime + kTicksPerFrame * (tick - 1)) / kTicksPerSecond;
    const auto seed = static_cast<uint32_t>(second);
    const int32_t clock = tick - 1;
    ClampWanderer(s);
    if (clock < kFirstPhaseBefore) {
      const FigureStep step = kWandererFirstPhase[RollDiceFromSeed(seed, 4, 9)];
      s.wandererX += step.dx;
      s.wandererY += step.dy;
    }
    path.push_back({s.wandererX, s.wandererY});
    if (clock + 1 > kSecondPhaseAfter) {
      const FigureStep step = kWandererSecondPhase[RollDiceFromSeed(seed, 5, 15)];
      s.wandererX += step.dx;
      s.wandererY += step.dy;
    }
    if (endOfTick) endOfTick->push_back({s.wandererX, s.wandererY});
  }
  return path;
}

std::optional<std::vector<std::vector<int>>> PlanRoute(const RouteRequest& q) {
  const std::vector<Point> wanderer = WandererPath(q.epoch, q.firstRollTime, q.lastTick);
  const int beamEnd = q.beamTick > 0 ? q.beamTick + kBeamLastTick : 0;
  auto frozen = [&](int tick) { return q.beamTick > 0 && tick > q.beamTick && tick <= beamEnd; };
  auto shielded = [&](int tick) { return q.beamTick > 0 && tick >= q.beamTick && tick < beamEnd; };

  std::vector<Grid> reach(q.lastTick + 1, Grid(kRows));
  reach[0][(kPlayerHomeY - kFieldTop) / 4][(kPlayerHomeX - kFieldLeft) / 4] = true;
  for (int tick = 1; tick <= q.lastTick; ++tick) {
    reach[tick] = frozen(tick) ? reach[tick - 1] : Spread(reach[tick - 1]);
    if (tick == q.beamTick) {
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
          if (reach[tick][r][c] && !q.beamPlace(At(c, r))) reach[tick][r][c] = false;
        }
      }
    }
    if (!shielded(tick) && !(q.touchWandererAtLastTick && tick == q.lastTick)) {
      RemoveContacts(reach[tick], wanderer[tick]);
    }
  }

  // The end of the route, then back through the ticks to a predecessor of each position.
  std::optional<std::pair<int, int>> end;
  for (int r = 0; r < kRows && !end; ++r) {
    for (int c = 0; c < kColumns && !end; ++c) {
      const Point p = At(c, r);
      if (!reach[q.lastTick][r][c] || !q.goal(p)) continue;
      const Point w = wanderer[q.lastTick];
      if (q.touchWandererAtLastTick && !Touches(p.x, p.y, w.x, w.y)) continue;
      end = {c, r};
    }
  }
  if (!end) return std::nullopt;

  std::vector<std::vector<int>> keys(q.lastTick + 1);
  auto [c, r] = *end;
  for (int tick = q.lastTick; tick >= 1; --tick) {
    bool found = false;
    for (int dr = -1; dr <= 1 && !found; ++dr) {
      for (int dc = -1; dc <= 1 && !found; ++dc) {
        if (frozen(tick) && (dr != 0 || dc != 0)) continue;
        const int pc = c - dc;
        const int pr = r - dr;
        if (pc < 0 || pc >= kColumns || pr < 0 || pr >= kRows || !reach[tick - 1][pr][pc]) continue;
        keys[tick] = KeysFor(dc, dr);
        c = pc;
        r = pr;
        found = true;
      }
    }
    if (!found) return std::nullopt;
    if (tick == q.beamTick) keys[tick].push_back(kKeyK);
  }
  keys.erase(keys.begin());
  return keys;
}
