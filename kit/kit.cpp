// The kit operations over the shared core (back buffer, pictures, text, mixer) and the selected backend.
#include "kit/kit.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "kit/assets/blit.h"
#include "kit/assets/language.h"
#include "kit/assets/picture.h"
#include "kit/assets/text.h"
#include "kit/backend.h"
#include "kit/call_log.h"
#include "kit/seek.h"
#include "kit/sound/mixer.h"
#include "kit/sound/sound_decode.h"
#include "kit/warn.h"
#include "kit/watch.h"

namespace kit {
namespace {

constexpr const char* kNoVoicesLeft = "the mixer has no voices left for it";

struct ExitRequest {
  int code;
};

// A seek back: the running game unwinds to KitRun, which runs the program again from its start.
struct RestartRequest {};

// A load the game made, in the order it made them, and what it gave: the same load in the same place
// when the game starts again is answered from here, without decoding again.
struct LoadRecord {
  bool picture = true;
  std::string path;
  int voices = 0;
  int handle = -1;
};

struct ClipHandle {
  int id = -1;  // the mixer's
  std::string path;
  std::shared_ptr<ClipSource> source;  // what the mixer plays for it
  std::string notWaited;               // why the game may not wait for it (WaitableClip), once known
  // A clip whose file was still coming when it loaded only ever loops, whether its sound has come or
  // not, so that nothing the game sees depends on when it came. `coming` names the file until then.
  bool cameLater = false;
  std::string coming;
};

struct Kit {
  std::unique_ptr<Backend> next;  // chosen for the next KitInit
  std::unique_ptr<Backend> backend;
  bool open = false;
  bool drawing = true;
  SDL_Surface* frame = nullptr;
  uint32_t format = SDL_PIXELFORMAT_ARGB8888;  // the back buffer's and the pictures'
  uint32_t background = 0x000000u;             // 0xRRGGBB
  std::vector<SDL_Surface*> pictures;
  PictureBudget pictureBudget;  // the decoded pixels of `pictures`
  Mixer mixer;
  std::vector<ClipHandle> clips;
  int onceClip = -1;  // the mixer id of PlaySoundFileOnce's one-voice clip
  TextRenderer text;
  LabelStyle labels;
  bool titleLine = false;  // the frame being drawn holds the Title screen's instruction line
  bool shown = false;      // a frame has been shown since KitInit: the start-up loads are done
  CallObserver observer;
  // Seeking: the presents begun since the game's start, the frame to play quietly to, and whether the
  // backend plays quietly now.
  int64_t presents = 0;
  int64_t seekTarget = 0;
  bool quiet = false;
  bool wantsPixels = true;  // the backend's
  bool restarting = false;  // the game starts again: its KitInit finds the window open
  std::vector<LoadRecord> loads;
  size_t loadsReplayed = 0;  // loads of the game started again, answered from `loads`
};

Kit& K() {
  static Kit kit;
  return kit;
}

// Whether frame `frame` is played quietly: before the one sought, or passed over at a speed above 100 %.
bool Quiet(int64_t frame) { return frame < K().seekTarget || SkippedForSpeed(frame, K().seekTarget); }

void Note(KitOp op, std::vector<CallArgument> args = {}) {
  if (K().observer) K().observer(KitCall{op, std::move(args)});
}

bool ValidPicture(int handle) {
  return K().open && handle >= 0 && handle < static_cast<int>(K().pictures.size());
}

bool ValidClip(int handle) { return K().open && handle >= 0 && handle < static_cast<int>(K().clips.size()); }

uint32_t SdlFormat(PixelOrder order) {
  return order == PixelOrder::kRgbaBytes ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

// A picture in the back buffer's format, so that drawing it blends without converting.
SDL_Surface* MakeSurface(const Image& image, uint32_t format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, format);
  if (!s) return nullptr;
  const bool swap = format != SDL_PIXELFORMAT_ARGB8888;
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* from = image.argb.data() + static_cast<size_t>(y) * image.width;
    auto* to =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    if (!swap) {
      std::memcpy(to, from, static_cast<size_t>(image.width) * 4);
      continue;
    }
    for (int x = 0; x < image.width; ++x) {
      const uint32_t p = from[x];
      to[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
  }
  return s;
}

// A sound that loads, with something to say about it (a length it claimed but could not hold).
void NoteSound(const char* path, const std::string& note) {
  if (!note.empty()) WarnOnce(std::string("sound:") + path, std::string("the sound ") + path + ": " + note);
}

// A file that could not be loaded, its line on stderr and, before the first frame, in the start-up list.
void LoadFailed(const char* kind, const char* path, const std::string& why) {
  WarnOnce(std::string(kind) + ":" + path, std::string("cannot load the ") + kind + " " + path + ": " + why);
  struct stat st {};
  const bool missing = stat(path, &st) != 0 && errno == ENOENT;
  NoteFailedLoad(path, missing ? "missing" : why == "the file is empty" ? "empty" : why);
}

// Plays mixer clip `id` as PlaySoundClip does; a waiting play returns when it has ended or the window
// has been closed.
int PlayClip(int id, int mode) {
  if (mode != kPlayAndWait && mode != kPlayOnce && mode != kPlayLooped) return -1;
  K().backend->Update();
  const int64_t voice = K().mixer.Play(id, mode == kPlayLooped);
  if (voice < 0) return -1;
  if (mode == kPlayAndWait) K().backend->WaitForVoice(K().mixer, voice);
  return 0;
}

// A label lighter than mid-grey (the green announcements, 1.37 : 1 on white) gets a black edge when the
// style asks for one; a dark one (the black lines) is already as dark as its edge would be.
std::optional<uint32_t> EdgeFor(uint32_t colour) {
  if (!K().labels.outline) return std::nullopt;
  // Relative luminance, ITU-R BT.709 weights, in 1/10000 of a channel step.
  const uint32_t luminance =
      2126 * ((colour >> 16) & 0xFF) + 7152 * ((colour >> 8) & 0xFF) + 722 * (colour & 0xFF);
  if (luminance <= 10000 * 0x80) return std::nullopt;
  return 0x000000u;
}

// The load the game makes now, when the game has started again and made the same one in the same
// place before: its handle then.
std::optional<int> LoadedBefore(bool picture, const char* path, int voices) {
  auto& k = K();
  if (k.loadsReplayed >= k.loads.size()) return std::nullopt;
  const LoadRecord& load = k.loads[k.loadsReplayed];
  if (load.picture != picture || load.path != path || load.voices != voices) {
    k.loadsReplayed = k.loads.size();  // another order: everything from here loads afresh
    return std::nullopt;
  }
  ++k.loadsReplayed;
  return load.handle;
}

int NoteLoad(bool picture, const char* path, int voices, int handle) {
  auto& k = K();
  k.loads.push_back({picture, path, voices, handle});
  k.loadsReplayed = k.loads.size();
  return handle;
}

void FillBackground() {
  auto& k = K();
  FillFrame(k.frame, SDL_MapRGB(k.frame->format, static_cast<Uint8>(k.background >> 16),
                                static_cast<Uint8>(k.background >> 8), static_cast<Uint8>(k.background)));
}

}  // namespace

void UseBackend(std::unique_ptr<Backend> backend) { K().next = std::move(backend); }
void UseLabelStyle(const LabelStyle& style) { K().labels = style; }
Language LabelLanguage() { return K().labels.language; }
void SetCallObserver(CallObserver observer) { K().observer = std::move(observer); }

void SoundFileArrived(const char* path) {
  auto& k = K();
  if (!k.open || !path) return;
  for (ClipHandle& clip : k.clips) {
    if (clip.coming != path) continue;
    clip.coming.clear();
    std::string why;
    std::string note;
    auto source = LoadOggClip(path, &why, &note);
    NoteSound(path, note);
    if (!source) {
      WarnOnce(std::string("sound:") + path, std::string("cannot load the sound ") + path + ": " + why);
      continue;
    }
    k.mixer.Arrive(clip.id, std::move(source));
  }
}

void CheckSoundFile(const char* path) {
  std::string why;
  std::string note;
  if (!LoadOggClip(path, &why, &note)) LoadFailed("sound", path, why);
}

}  // namespace kit

using kit::K;

int ChangeWindowMode(int windowed) { return windowed == 1 ? 0 : -1; }

int KitInit() {
  auto& k = K();
  // Every way KitInit fails says why in one line; a backend that cannot open writes its own.
  if (k.open && k.restarting) {
    // The game starts again in the window that stays open: KitRun has made it new.
    k.restarting = false;
    return 0;
  }
  if (k.open) {
    kit::WarnOnce("open", "cannot start: the window is already open");
    return -1;
  }
  kit::ResetWarnings();
  k.backend = k.next ? std::move(k.next) : kit::MakeDefaultBackend();
  if (k.backend->Open(k.mixer) != 0) {
    k.backend.reset();
    return -1;
  }
  k.format = kit::SdlFormat(k.backend->FrameOrder());
  k.frame = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, k.format);
  if (!k.frame) {
    kit::WarnOnce("open", std::string("cannot start: cannot make the back buffer: ") + SDL_GetError());
    k.backend->Close();
    k.backend.reset();
    return -1;
  }
  kit::FillBackground();
  k.wantsPixels = k.backend->WantsPixels();
  k.drawing = k.wantsPixels && !kit::Quiet(0);
  k.onceClip = -1;
  k.shown = false;
  k.presents = 0;
  k.quiet = false;
  k.loads.clear();
  k.loadsReplayed = 0;
  k.open = true;
  return 0;
}

int KitEnd() {
  auto& k = K();
  kit::Note(kit::KitOp::KitEnd);
  if (!k.open) return -1;
  k.backend->Close();
  k.backend.reset();
  k.mixer.Clear();
  k.clips.clear();
  k.onceClip = -1;
  for (SDL_Surface* s : k.pictures) SDL_FreeSurface(s);
  k.pictures.clear();
  k.pictureBudget.Clear();
  SDL_FreeSurface(k.frame);
  k.frame = nullptr;
  k.background = 0x000000u;
  k.labels = kit::LabelStyle{};
  kit::ResetWatch();
  k.presents = 0;
  k.seekTarget = 0;
  k.quiet = false;
  k.restarting = false;
  k.loads.clear();
  k.loadsReplayed = 0;
  k.open = false;
  return 0;
}

int LoadPicture(const char* path, int) {
  auto& k = K();
  if (!k.open || !path) return -1;
  if (const std::optional<int> kept = kit::LoadedBefore(true, path, 0)) return *kept;
  std::string why;
  std::optional<kit::Image> image;
  // A picture with words in it is read in the labels' language: in English, its English twin.
  if (const std::optional<std::string> twin = kit::TwinToLoad(path, k.labels.language)) {
    image = kit::DecodePngFile(*twin, &why, &k.pictureBudget);
    if (!image) {
      kit::WarnOnce("picture:" + *twin,
                    "cannot load the English picture " + *twin + ": " + why + "; the Japanese one is shown");
    }
  }
  if (!image) image = kit::DecodePngFile(path, &why, &k.pictureBudget);
  SDL_Surface* surface = image ? kit::MakeSurface(*image, k.format) : nullptr;
  if (!surface) {
    if (image) {
      why = SDL_GetError();
      k.pictureBudget.Give(int64_t{image->width} * image->height * 4);
    }
    kit::LoadFailed("picture", path, why);
    return kit::NoteLoad(true, path, 0, -1);
  }
  k.pictures.push_back(surface);
  return kit::NoteLoad(true, path, 0, static_cast<int>(k.pictures.size()) - 1);
}

int DrawPicture(int x, int y, int handle, int transparent) {
  kit::Note(kit::KitOp::DrawPicture, {int64_t{x}, int64_t{y}, int64_t{handle}});
  if (!kit::ValidPicture(handle)) return -1;
  auto& k = K();
  k.backend->Update();
  if (!k.drawing) return 0;
  kit::BlitPicture(k.pictures[handle], k.frame, x, y, transparent != 0);
  return 0;
}

int SetBackgroundColour(int red, int green, int blue) {
  auto& k = K();
  if (!k.open) return -1;
  k.background = (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
                 static_cast<uint32_t>(blue & 0xFF);
  return 0;
}

int SelectDrawTarget(int target) { return K().open && target == kBackBuffer ? 0 : -1; }

int ClearFrame() {
  kit::Note(kit::KitOp::ClearFrame);
  auto& k = K();
  if (!k.open) return -1;
  if (k.drawing) kit::FillBackground();
  return 0;
}

int PresentFrame() {
  auto& k = K();
  if (!k.open) return -1;
  // The window and the page add their own hint under the title's line, over the frame and never in it.
  k.backend->NoteTitleLine(k.titleLine);
  k.titleLine = false;
  if (!k.shown) {
    k.shown = true;
    kit::StartUpLoadsDone();
  }
  // A frame before the one sought is played quietly, and drawn only when the next one shows; so is a
  // frame that a speed above 100 % passes over (the one sought always shows).
  const int64_t frame = k.presents++;
  const bool quiet = kit::Quiet(frame);
  if (quiet != k.quiet) {
    k.quiet = quiet;
    k.backend->SetQuiet(quiet, frame);
  }
  const int result = k.backend->Present(k.frame);
  k.drawing = k.wantsPixels && !kit::Quiet(k.presents);
  return result;
}

int PumpMessages() {
  auto& k = K();
  if (!k.open) return -1;
  return k.backend->Pump();
}

int DrawLabel(int x, int y, const char* text, uint32_t colour, uint32_t) {
  kit::Note(kit::KitOp::DrawLabel, {int64_t{x}, int64_t{y}, std::string(text ? text : ""), int64_t{colour}});
  auto& k = K();
  if (!k.open || !text) return -1;
  if (kit::IsTitleLine(text)) k.titleLine = true;
  k.backend->Update();
  if (!k.drawing) return k.text.Ready() ? 0 : -1;
  if (!k.text.Ready()) return -1;
  // The game's own line goes to the trace above; the frame gets it in the player's language.
  k.text.Draw(k.frame, x, y, kit::LineToDraw(text, k.labels.language), colour, kit::EdgeFor(colour));
  return 0;
}

int ReadKeyboard(unsigned char keys[256]) {
  auto& k = K();
  if (!k.open || !keys) return -1;
  k.backend->Update();
  return k.backend->ReadKeys(keys);
}

int LoadSoundClip(const char* path, int voices, int) {
  auto& k = K();
  if (!k.open || !path || voices < 1) return -1;
  if (const std::optional<int> kept = kit::LoadedBefore(false, path, voices)) return *kept;
  kit::ClipHandle handle;
  std::string why;
  std::shared_ptr<kit::ClipSource> clip;
  if (k.backend->SoundFileComing(path)) {
    // One silent frame stands for the sound until it comes.
    clip = std::make_shared<kit::ClipSource>(std::vector<int16_t>(kit::kMixChannels, 0));
    handle.cameLater = true;
    handle.coming = path;
  } else {
    std::string note;
    clip = kit::LoadOggClip(path, &why, &note);
    kit::NoteSound(path, note);
    handle.source = clip;
  }
  handle.path = path;
  handle.id = clip ? k.mixer.AddClip(std::move(clip), voices) : -1;
  if (handle.id < 0) {
    if (why.empty()) why = kit::kNoVoicesLeft;
    kit::LoadFailed("sound", path, why);
    return kit::NoteLoad(false, path, voices, -1);
  }
  k.clips.push_back(std::move(handle));
  return kit::NoteLoad(false, path, voices, static_cast<int>(k.clips.size()) - 1);
}

int PlaySoundClip(int handle, int mode, int) {
  kit::Note(kit::KitOp::PlaySoundClip, {int64_t{handle}, int64_t{mode}});
  if (!kit::ValidClip(handle)) return -1;
  kit::ClipHandle& clip = K().clips[handle];
  if (clip.cameLater && mode != kPlayLooped) {
    kit::WarnOnce("later:" + std::to_string(handle), "the sound of clip " + std::to_string(handle) +
                                                         " comes while the game runs, so it only loops");
    return -1;
  }
  if (mode == kPlayAndWait && clip.source && clip.notWaited.empty()) {
    // A long clip streams as it plays; a wait for it needs it whole, decoded once, now.
    std::string note;
    auto whole = kit::WaitableClip(clip.source, &clip.notWaited, &note);
    kit::NoteSound(clip.path.c_str(), note);
    if (whole && whole != clip.source) {
      K().mixer.Arrive(clip.id, whole);
      clip.source = std::move(whole);
    }
  }
  if (mode == kPlayAndWait && !clip.notWaited.empty()) {
    kit::WarnOnce("sound:" + clip.path, "cannot wait for the sound " + clip.path + ": " + clip.notWaited);
    return -1;
  }
  return kit::PlayClip(clip.id, mode);
}

int IsClipPlaying(int handle) {
  if (!kit::ValidClip(handle)) return -1;
  return K().mixer.IsPlaying(K().clips[handle].id) ? 1 : 0;
}

int StopSoundClip(int handle) {
  kit::Note(kit::KitOp::StopSoundClip, {int64_t{handle}});
  if (!kit::ValidClip(handle)) return -1;
  K().mixer.Stop(K().clips[handle].id);
  return 0;
}

int PlaySoundFileOnce(const char* path, int mode) {
  kit::Note(kit::KitOp::PlaySoundFileOnce, {std::string(path ? path : ""), int64_t{mode}});
  auto& k = K();
  if (!k.open || !path) return -1;
  std::string why;
  std::string note;
  auto clip = kit::LoadOggClip(path, &why, &note);
  kit::NoteSound(path, note);
  if (clip && mode == kPlayAndWait) {
    clip = kit::WaitableClip(std::move(clip), &why, &note);
    kit::NoteSound(path, note);
  }
  bool ready = false;
  if (clip && k.onceClip < 0) {
    k.onceClip = k.mixer.AddClip(std::move(clip), 1);
    ready = k.onceClip >= 0;
  } else if (clip) {
    ready = k.mixer.ReplaceClip(k.onceClip, std::move(clip), 1);
  }
  if (!ready) {
    if (why.empty()) why = kit::kNoVoicesLeft;
    kit::WarnOnce(std::string("sound:") + path, std::string("cannot load the sound ") + path + ": " + why);
    // The previous clip is replaced all the same: what played before is gone.
    if (k.onceClip >= 0) k.mixer.Stop(k.onceClip);
    return -1;
  }
  return kit::PlayClip(k.onceClip, mode);
}

void Sleep(int milliseconds) {
  kit::Note(kit::KitOp::Sleep, {int64_t{milliseconds}});
  auto& k = K();
  if (milliseconds <= 0) return;
  if (k.open) {
    k.backend->Sleep(milliseconds);
  } else {
    SDL_Delay(static_cast<Uint32>(milliseconds));
  }
}

int64_t CalendarSeconds() {
  auto& k = K();
  if (k.open) return k.backend->CalendarSeconds();
  return static_cast<int64_t>(time(nullptr));
}

void ExitProgram(int code) { throw kit::ExitRequest{code}; }

namespace kit {
namespace {

// The game starts again in the window that stays open: the kit's state of the game as KitInit leaves it,
// the pictures and the sounds kept, the clock made again from the script.
void Restart() {
  auto& k = K();
  k.mixer.Restart();
  k.backend->Restart(k.mixer);
  k.background = 0x000000u;
  FillBackground();
  k.titleLine = false;
  k.presents = 0;
  k.quiet = false;
  k.backend->SetQuiet(false, 0);
  k.drawing = k.wantsPixels && !Quiet(0);
  k.loadsReplayed = 0;
  k.restarting = true;
}

}  // namespace

bool SeekToFrame(int64_t frame) {
  auto& k = K();
  frame = std::max<int64_t>(frame, 0);
  if (!k.open || frame > CurrentFrame()) {
    k.seekTarget = frame;
    k.drawing = k.wantsPixels && !Quiet(k.presents);
    return true;
  }
  if (!k.backend->CanRestart()) return false;
  k.seekTarget = frame;
  throw RestartRequest{};
}

int64_t CurrentFrame() { return K().open ? K().presents - 1 : -1; }

bool SeekingQuietly() { return K().open && K().presents <= K().seekTarget; }

int64_t SoughtFrame() { return K().seekTarget; }

Backend* OpenBackend() { return K().open ? K().backend.get() : nullptr; }

}  // namespace kit

int KitRun(int (*program)()) {
  for (;;) {
    try {
      return program();
    } catch (const kit::RestartRequest&) {
      kit::Restart();
    } catch (const kit::ExitRequest& request) {
      // The game calls KitEnd before it exits; a path that did not still leaves nothing open.
      if (K().open) {
        auto observer = std::move(K().observer);
        KitEnd();
        K().observer = std::move(observer);
      }
      return request.code;
    }
  }
}
