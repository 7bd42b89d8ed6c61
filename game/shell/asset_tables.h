// Start-up: the Picture table and the Sound table, filled from asset_table.def in its order.
#pragma once

#include "game/state/game_state.h"

// The results are not examined: a failed load leaves -1, which every later call rejects without effect.
void LoadPictureTable(PictureTable& pictures);
void LoadSoundTable(SoundTable& sounds);
