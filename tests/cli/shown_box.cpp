// Loaded into yokero by the tests (LD_PRELOAD) in place of SDL's message box: the box's title and text
// are added to the file SHOWN_BOX_FILE names, and the box is "closed" at once, so that a test reads what
// the player would have been shown and no box can hold a run. Without SHOWN_BOX_FILE, nothing is shown.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int SDL_ShowSimpleMessageBox(uint32_t, const char* title, const char* message, void*) {
  const char* path = std::getenv("SHOWN_BOX_FILE");
  if (!path) return -1;
  std::FILE* file = std::fopen(path, "a");
  if (!file) return -1;
  std::fprintf(file, "%s\n%s\n", title ? title : "", message ? message : "");
  std::fclose(file);
  return 0;
}
