// Loaded into the game (LD_PRELOAD) by the case that plays a stage with its ticks behind the sound device.
// The game paces its ticks by the performance counter, which SDL reads from CLOCK_MONOTONIC_RAW; here that
// clock runs E2E_CLOCK_PERMILLE thousandths as fast as it does (970: the ticks come 3 % slow), as on a
// machine too busy to keep up. Sleeps, the sound device's own pace and every other clock are left alone:
// nothing that waits for a deadline reads this clock.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>

typedef int (*ClockGettime)(clockid_t, struct timespec*);

static ClockGettime real_clock_gettime;
static int64_t origin_ns;
static int64_t permille = 1000;
static pthread_once_t once = PTHREAD_ONCE_INIT;

static int64_t Ns(const struct timespec* t) { return (int64_t)t->tv_sec * 1000000000 + t->tv_nsec; }

static void Start(void) {
  // POSIX's way to take a function from dlsym without converting an object pointer.
  *(void**)&real_clock_gettime = dlsym(RTLD_NEXT, "clock_gettime");
  const char* rate = getenv("E2E_CLOCK_PERMILLE");
  if (rate != NULL) permille = strtoll(rate, NULL, 10);
  struct timespec now;
  real_clock_gettime(CLOCK_MONOTONIC_RAW, &now);
  origin_ns = Ns(&now);
}

int clock_gettime(clockid_t clock, struct timespec* out) {
  pthread_once(&once, Start);
  const int result = real_clock_gettime(clock, out);
  if (result != 0 || clock != CLOCK_MONOTONIC_RAW) return result;
  const int64_t slowed = origin_ns + (Ns(out) - origin_ns) * permille / 1000;
  out->tv_sec = (time_t)(slowed / 1000000000);
  out->tv_nsec = (long)(slowed % 1000000000);
  return 0;
}
