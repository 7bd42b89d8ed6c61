#include "game/shell/asset_tables.h"

#include "kit/kit.h"

namespace {

constexpr const char* kPictureFiles[kPictureCount] = {
    "画像/chara1.png",   "画像/chara1b.png",  "画像/chara1c.png",  "画像/chara1d.png",  "画像/chara1e.png",
    "画像/chara1f.png",  "画像/chara1g.png",  "画像/chara1h.png",  "画像/chara1i.png",  "画像/chara1j.png",
    "画像/chara1k.png",  "画像/chara1l.png",  "画像/chara2.png",   "画像/gameover.png", "画像/misa1.png",
    "画像/misa2.png",    "画像/misa3.png",    "画像/misa4.png",    "画像/misa5.png",    "画像/misa6.png",
    "画像/misa7.png",    "画像/misa8.png",    "画像/hei.png",      "画像/don.png",      "画像/don2.png",
    "画像/paka1.png",    "画像/paka2.png",    "画像/paka3.png",    "画像/kuria.png",    "画像/schara1.png",
    "画像/schara1b.png", "画像/schara1c.png", "画像/schara1d.png", "画像/schara1e.png", "画像/schara1f.png",
    "画像/schara1g.png", "画像/schara1h.png", "画像/schara1i.png", "画像/schara1j.png", "画像/schara1k.png",
    "画像/schara1l.png", "画像/kame1.png",    "画像/kame2.png",    "画像/kame3.png",    "画像/kame4.png",
    "画像/kame5.png",    "画像/kame6.png",    "画像/kame7.png",    "画像/kame10.png",
};

constexpr const char* kSoundFiles[kSoundCount] = {
    "音楽/bgm.ogg",  "音楽/bgm2.ogg",   "音楽/bgm3.ogg",  "音楽/bgm4.ogg",
    "音楽/bgm5.ogg", "音楽/pinpon.ogg", "音楽/kuria.ogg",
};

constexpr int kClipVoices = 3;
constexpr int kNoSharedHandle = -1;

}  // namespace

void LoadPictureTable(PictureTable& pictures) {
  for (int slot = 0; slot < kPictureCount; ++slot) pictures[slot] = LoadPicture(kPictureFiles[slot], 0);
}

void LoadSoundTable(SoundTable& sounds) {
  for (int i = 0; i < kSoundCount; ++i)
    ClipHandle(sounds, i) = LoadSoundClip(kSoundFiles[i], kClipVoices, kNoSharedHandle);
}
