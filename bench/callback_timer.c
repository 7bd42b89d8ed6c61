/* Times every call of a program's audio callback, from outside the program: loaded with LD_PRELOAD, it
 * stands in for SDL_OpenAudioDevice, wraps the callback the program asks for, and at exit writes
 * "count median_us p99_us max_us" to the file named by CALLBACK_TIMES. Nothing is allocated inside
 * the callback. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_CALLS (1 << 20)

static SDL_AudioCallback gCallback;
static double gMicroseconds[MAX_CALLS];
static int gCalls;

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static void Timed(void* userdata, Uint8* stream, int bytes) {
  const double start = Now();
  gCallback(userdata, stream, bytes);
  if (gCalls < MAX_CALLS) gMicroseconds[gCalls++] = Now() - start;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
  typedef SDL_AudioDeviceID (*Open)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  Open real;
  *(void**)&real = dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"); /* POSIX's way from an object to a function */
  SDL_AudioSpec wrapped = *desired;
  if (desired->callback) {
    gCallback = desired->callback;
    wrapped.callback = Timed;
  }
  return real(device, iscapture, &wrapped, obtained, allowed_changes);
}

static int ByValue(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

__attribute__((destructor)) static void Report(void) {
  const char* path = getenv("CALLBACK_TIMES");
  if (!path || gCalls == 0) return;
  qsort(gMicroseconds, (size_t)gCalls, sizeof gMicroseconds[0], ByValue);
  FILE* out = fopen(path, "w");
  if (!out) return;
  fprintf(out, "%d %.1f %.1f %.1f\n", gCalls, gMicroseconds[gCalls / 2], gMicroseconds[gCalls * 99 / 100],
          gMicroseconds[gCalls - 1]);
  fclose(out);
}
