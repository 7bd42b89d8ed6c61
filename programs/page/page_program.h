// What the page's program does: the game on the page, a new one kept as a recording or a recording
// watched (see page_program.cpp).
#pragma once

namespace page {

// Plays the game the page asks for; the game's exit code, which the page hears of too.
int RunPage();

}  // namespace page
