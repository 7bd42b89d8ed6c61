// The four structures of the running game, handed by reference to every screen and step.
#pragma once

#include "shell/game_state.h"
#include "shell/run_game.h"

struct Game {
  GameState state;
  PictureTable pictures{};
  SoundTable sounds;
  KeySnapshot keys{};
};

// The Frame protocol that begins every tick of every screen: present, pump, clear, read the keys. True
// only when all four succeeded; a failure ends the screen and control falls into the next one.
bool FrameProtocol(Game& game, Screen screen);
// Escape on any screen: close the kit and end the program with code 1.
[[noreturn]] void QuitGame();
// Step 7 of the Play tick, and the Escape test of every other screen.
void QuitOnEscape(const KeySnapshot& keys);
// The observer set for traces, or null.
GameObserver* CurrentObserver();

// Start-up: fill the tables in load order; the results are not examined, a failed load leaves -1.
void LoadPictureTable(PictureTable& pictures);
void LoadSoundTable(SoundTable& sounds);
