#include "kit/kit.h"
#include "shell/run_game.h"

int main() { return KitRun(&RunGame); }
