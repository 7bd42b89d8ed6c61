// A small program over the kit in a real window, driven by the e2e harness.
//   kit_smoke            run the frame loop; print "space" on each Space press, "tick N" every 30 frames;
//                        exit 0 once the window is closed, 255 when the kit cannot start
//   kit_smoke reopen     open and close the kit twice in one process, a few frames each
//   kit_smoke sound DIR  play a short clip once and then waiting, checking that it plays for a while
#include <cstdio>
#include <string>

#include "kit/kit.h"
#include "tests/kit/fixtures.h"

namespace {

constexpr int kSpace = 57;

bool FrameProtocol(unsigned char keys[256]) {
  return PresentFrame() == 0 && PumpMessages() == 0 && ClearFrame() == 0 && ReadKeyboard(keys) == 0;
}

int Loop() {
  if (KitInit() != 0) return -1;
  SetBackgroundColour(0, 128, 255);
  SelectDrawTarget(-2);
  unsigned char keys[256] = {};
  bool spaceWasDown = false;
  long frames = 0;
  while (FrameProtocol(keys)) {
    if (keys[kSpace] && !spaceWasDown) std::printf("space\n");
    spaceWasDown = keys[kSpace] != 0;
    if (++frames % 30 == 0) std::printf("tick %ld\n", frames);
    std::fflush(stdout);
  }
  KitEnd();
  return 0;
}

int Reopen() {
  unsigned char keys[256];
  for (int round = 0; round < 2; ++round) {
    if (KitInit() != 0) return -1;
    for (int i = 0; i < 5; ++i) {
      if (!FrameProtocol(keys)) {
        std::fprintf(stderr, "frame %d of round %d failed\n", i, round);
        return 2;
      }
    }
    KitEnd();
  }
  std::printf("reopened\n");
  return 0;
}

// With or without a sound device a clip plays for its length: it is still playing right after a
// background play, and a waiting play returns only once it has ended.
int Sound(const std::string& folder) {
  const std::string path = folder + "/clip.ogg";
  fixtures::WriteOgg(path, 44100 / 4, 44100, 2);
  if (KitInit() != 0) return -1;
  const int clip = LoadSoundClip(path.c_str(), 3, -1);
  int result = 0;
  // Time that passed before a play (here a pause in which nothing is pumped) must not be taken from
  // the clip's length.
  Sleep(400);
  if (clip < 0 || PlaySoundClip(clip, kPlayOnce, 1) != 0 || PumpMessages() != 0 || IsClipPlaying(clip) != 1) {
    std::fprintf(stderr, "a background play did not start\n");
    result = 2;
  } else if (StopSoundClip(clip) != 0 || PlaySoundClip(clip, kPlayAndWait, 1) != 0 ||
             IsClipPlaying(clip) != 0) {
    std::fprintf(stderr, "a waiting play returned before its end\n");
    result = 2;
  } else {
    std::printf("sound played\n");
  }
  KitEnd();
  return result;
}

int Program(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "reopen") return Reopen();
  if (mode == "sound" && argc > 2) return Sound(argv[2]);
  return Loop();
}

int gArgc;
char** gArgv;

}  // namespace

int main(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
  return KitRun([] { return Program(gArgc, gArgv); });
}
