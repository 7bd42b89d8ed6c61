/*
 * Plans a keyboard route on a 4-pixel grid in two passes. The first fills a table, from the last
 * tick down to the first, of cells that still lead to the goal; the second walks forward and
 * considers no cell outside it. To choose a step it plays each candidate ahead on a copy of the
 * state, using the same advance function that then commits the step.
 */
#include "dodge_route.h"

#include <bitset>

#include "game/player/walk.h"
#include "game/shell/run_game.h"
#include "game/stage/contact.h"
#include "game/stage/missile.h"
#include "game/state/field.h"
#include "game/state/game_state.h"
#include "kit/kit.h"

namespace {

constexpr int kColumns = (kFieldRight - kFieldLeft) / 4 + 1;
constexpr int kRows = (kFieldBottom - kFieldTop) / 4 + 1;
using Grid = std::vector<std::bitset<kColumns>>;
constexpr int kLookAhead = 60;

Point At(int column, int row) { return {kFieldLeft + 4 * column, kFieldTop + 4 * row}; }

bool Inside(int c, int r) { return c >= 0 && c < kColumns && r >= 0 && r < kRows; }

int64_t DistanceSquared(Point a, int32_t x, int32_t y) {
  const int64_t dx = a.x - x;
  const int64_t dy = a.y - y;
  return dx * dx + dy * dy;
}

}  // namespace

std::optional<std::vector<std::vector<int>>> PlanDodge(int64_t epoch, int64_t firstRollTime, int lastTick,
                                                       const std::function<bool(Point)>& goal) {
  const std::vector<Point> wanderer = WandererPath(epoch, firstRollTime, lastTick);
  // alive[t]: positions after tick t that the Wanderer does not touch and from which the goal remains
  // reachable in the ticks left.
  std::vector<Grid> alive(lastTick + 1, Grid(kRows));
  for (int t = lastTick; t >= 1; --t) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        const Point p = At(c, r);
        if (Touches(p.x, p.y, wanderer[t].x, wanderer[t].y)) continue;
        bool next = t == lastTick ? goal(p) : false;
        // Standing still counts as a move. The test on t keeps alive[t + 1] inside the table at
        // the last tick, where the goal alone decides.
        for (int dr = -1; dr <= 1 && !next && t < lastTick; ++dr) {
          for (int dc = -1; dc <= 1 && !next; ++dc)
            next = Inside(c + dc, r + dr) && alive[t + 1][r + dr][c + dc];
        }
        alive[t][r][c] = next;
      }
    }
  }

  // One tick from (c, r): the allowed step that leaves the Missile farthest, or the first allowed one.
  auto greedy = [&](const GameState& s, int c, int r, int t, int* nc, int* nr) {
    int64_t best = -1;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        if (!Inside(c + dc, r + dr) || !alive[t][r + dr][c + dc]) continue;
        const Point p = At(c + dc, r + dr);
        const int64_t score = DistanceSquared(p, s.missileX, s.missileY);
        if (score > best) best = score, *nc = c + dc, *nr = r + dr;
      }
    }
    return best >= 0;
  };
  // The player moves before the Missile homes, and it homes on even ticks only, so the look-ahead
  // must pass real tick numbers.
  auto advance = [](GameState& s, Point p, int t) {
    s.playerX = p.x;
    s.playerY = p.y;
    if (t > kMissileAfter && t % 2 == 0) HomeMissile(s);
  };

  GameState s = StartUpState();
  // The division drops any remainder, so the home position must lie a multiple of 4 from the
  // field's corner for the cells to match real positions.
  int c = (kPlayerHomeX - kFieldLeft) / 4;
  int r = (kPlayerHomeY - kFieldTop) / 4;
  std::vector<std::vector<int>> keys;
  for (int t = 1; t <= lastTick; ++t) {
    int bestC = -1, bestR = -1;
    int64_t best = -1;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        if (!Inside(c + dc, r + dr) || !alive[t][r + dr][c + dc]) continue;
        // Roll the greedy choice on for a while and keep the closest the Missile comes.
        GameState ahead = s;
        int ac = c + dc, ar = r + dr;
        advance(ahead, At(ac, ar), t);
        // Until the look-ahead passes kMissileAfter every candidate keeps this same score, and the
        // strict comparison below then takes the first allowed one, up and left if that cell is
        // alive.
        int64_t closest = t > kMissileAfter ? DistanceSquared(At(ac, ar), ahead.missileX, ahead.missileY)
                                            : int64_t{1} << 40;
        for (int u = t + 1; u <= std::min(lastTick, t + kLookAhead); ++u) {
          int nc = ac, nr = ar;
          if (!greedy(ahead, ac, ar, u, &nc, &nr)) break;
          ac = nc, ar = nr;
          advance(ahead, At(ac, ar), u);
          if (u > kMissileAfter) {
            closest = std::min(closest, DistanceSquared(At(ac, ar), ahead.missileX, ahead.missileY));
          }
        }
        if (closest > best) best = closest, bestC = c + dc, bestR = r + dr;
      }
    }
    // This can only happen in tick 1: an alive cell before the last tick has an alive neighbour in
    // the next.
    if (bestC < 0) return std::nullopt;
    std::vector<int> step;
    if (bestC < c) step.push_back(kKeyLeft);
    if (bestC > c) step.push_back(kKeyRight);
    if (bestR < r) step.push_back(kKeyUp);
    if (bestR > r) step.push_back(kKeyDown);
    keys.push_back(step);
    c = bestC;
    r = bestR;
    advance(s, At(c, r), t);
  }
  return keys;
}
