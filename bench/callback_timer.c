/* Times every call of a program's audio callback, from outside the program: loaded with LD_PRELOAD, it
 * stands in for SDL_OpenAudioDevice, wraps the callback the program asks for, and at exit writes
 * "count wall_median wall_p99 wall_max cpu_median cpu_p99 cpu_max" (µs) to the file named by
 * CALLBACK_TIMES. Wall time counts a call the system preempts in full; the thread's CPU time counts only
 * the work. Nothing is allocated inside the callback. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define MAX_CALLS (1 << 20)

static SDL_AudioCallback gCallback;
static double gWall[MAX_CALLS];
static double gCpu[MAX_CALLS];
static int gCalls;

static double Microseconds(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static void Timed(void* userdata, Uint8* stream, int bytes) {
  const double wall = Microseconds(CLOCK_MONOTONIC);
  const double cpu = Microseconds(CLOCK_THREAD_CPUTIME_ID);
  gCallback(userdata, stream, bytes);
  if (gCalls < MAX_CALLS) {
    gCpu[gCalls] = Microseconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    gWall[gCalls++] = Microseconds(CLOCK_MONOTONIC) - wall;
  }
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

static void Sort(double* values) { qsort(values, (size_t)gCalls, sizeof values[0], ByValue); }

__attribute__((destructor)) static void Report(void) {
  const char* path = getenv("CALLBACK_TIMES");
  if (!path || gCalls == 0) return;
  Sort(gWall);
  Sort(gCpu);
  FILE* out = fopen(path, "w");
  if (!out) return;
  fprintf(out, "%d %.1f %.1f %.1f %.1f %.1f %.1f\n", gCalls, gWall[gCalls / 2], gWall[gCalls * 99 / 100],
          gWall[gCalls - 1], gCpu[gCalls / 2], gCpu[gCalls * 99 / 100], gCpu[gCalls - 1]);
  fclose(out);
}
