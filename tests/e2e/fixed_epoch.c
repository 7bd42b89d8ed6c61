// Loaded into the game (LD_PRELOAD) by the cases that walk in live play. A live game takes the calendar
// second it starts in as its epoch, and the Wanderer's dice read the seconds from there: in some of them it
// reaches the player's first steps, which then end in a defeat that the case never asked for (on a busy
// machine, where the player stands longer before it walks, in one start of ten). Here time() answers
// E2E_EPOCH, always, so every run starts in the same second: one in which the Wanderer keeps away from the
// start. The game's pace comes from the monotonic clock, which this leaves alone.
#include <stdlib.h>
#include <time.h>

time_t time(time_t* out) {
  const char* epoch = getenv("E2E_EPOCH");
  time_t now = epoch != NULL ? (time_t)strtoll(epoch, NULL, 10) : 0;
  if (epoch == NULL) {
    struct timespec real;
    clock_gettime(CLOCK_REALTIME, &real);
    now = real.tv_sec;
  }
  if (out != NULL) *out = now;
  return now;
}
