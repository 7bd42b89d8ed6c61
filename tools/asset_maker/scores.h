// The five music loops' scores, each in the file named for its part of the game.
#pragma once

#include "tools/asset_maker/band.h"

namespace sound {

Song CalmWalk();         // music1: the stage begins (scores_early.cpp)
Song SomethingComing();  // music2: the Missile is on its way (scores_early.cpp)
Song PoweredUp();        // music3: the enemy has powered up (scores_late.cpp)
Song LastStretch();      // music4: the Phantom, the rescue, the gate (scores_late.cpp)
Song WayOut();           // music5: the ending (score_ending.cpp)

}  // namespace sound
