// The game kit: everything the game needs of the platform, and nothing else.
//
// Results: 0 done, -1 failed or bad handle. Loads return a handle (0 or more) or -1. A -1 handle is
// rejected by every call without effect. IsClipPlaying answers 1 (playing), 0 (not) or -1 (bad handle).
// Texts and paths are UTF-8. The game calls the kit from one thread only.
//
// Four arguments the game passes are taken and ignored, as the game relies on nothing they could ask:
// LoadPicture's `flags` (the game passes 0: a picture as it is), DrawLabel's `edgeColour` (labels are
// drawn without an outline), LoadSoundClip's `shareHandle` (the game passes -1: no clip shares another's
// data) and PlaySoundClip's `fromStart` (the game passes 1, and every play starts from the beginning).
//
// No SDL, libpng or Vorbis type appears here: the game sees the kit only through these functions.
#pragma once

#include <cstdint>

// Window mode and life.
int ChangeWindowMode(int windowed);  // 1: run in a window
int KitInit();                       // open the window (or the headless stage); -1 when it cannot start
int KitEnd();                        // free everything, close the window

// Pictures.
int LoadPicture(const char* path, int flags);  // handle, or -1 if unreadable
int DrawPicture(int x, int y, int handle, int transparent);

// The frame: the back buffer every draw goes to, and what every backend shows, at this size.
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
int SetBackgroundColour(int red, int green, int blue);
enum : int { kBackBuffer = -2 };
int SelectDrawTarget(int target);  // kBackBuffer is the only target
int ClearFrame();
int PresentFrame();  // show the back buffer, paced to 60 frames a second; -1 once the window is closed
int PumpMessages();  // handle window events; -1 once the window is closed

// Text: 16 px fixed-pitch Japanese gothic, colour 0xAARRGGBB (alpha ignored). The player may have the
// game's own lines drawn in English, or with an edge (kit/assets/language.h): the call is the same.
int DrawLabel(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour);

// Keyboard: 256 bytes by DirectInput scan code, 1 while down (or tapped since the previous read).
int ReadKeyboard(unsigned char keys[256]);
// The DirectInput codes of the keys the game reads (kit/input/actions.h gives each its action, its keys,
// its pad buttons and its touch control).
enum : int {
  kKeyEscape = 0x01,
  kKeyR = 0x13,
  kKeyS = 0x1F,
  kKeyK = 0x25,
  kKeySpace = 0x39,
  kKeyUp = 0xC8,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyDown = 0xD0,
};

// Sound. Play modes: 0 play and wait until the end, 1 once in the background, 3 looped.
enum : int { kPlayAndWait = 0, kPlayOnce = 1, kPlayLooped = 3 };
int LoadSoundClip(const char* path, int voices, int shareHandle);  // handle, or -1 if unreadable
int PlaySoundClip(int handle, int mode, int fromStart);
int IsClipPlaying(int handle);
int StopSoundClip(int handle);
int PlaySoundFileOnce(const char* path, int mode);  // a one-voice clip, replacing the previous one

// Platform services.
void Sleep(int milliseconds);
int64_t CalendarSeconds();  // whole seconds since 1970-01-01 00:00:00 UTC

// The game's clock, in 1/44100 s since KitInit, moved by the frames, the waits and the window's life
// (see kit/clock/script_line.h); it keeps its value after KitEnd. Traces and tests read it; the game
// reads the time only through CalendarSeconds.
int64_t GameTime();

// Ends the program with `code` (after the game has called KitEnd). Control unwinds to KitRun, which
// returns the code, so a headless run inside a test can observe it just as the process exit shows it.
[[noreturn]] void ExitProgram(int code);

// Runs `program` and returns its result, or the code given to ExitProgram.
int KitRun(int (*program)());
