/*
 * Draws the window's texts and boxes over the frame: Render has them painted at the frame's size
 * into a surface, uploads that to a texture, and copies its boxes to the screen, scaled with the
 * picture. Painting and upload happen only when the content has changed. The painting methods list
 * each box they fill in places_, and nothing outside those boxes is copied. After Close, the next
 * Render with something to show makes the texture and surface again.
 */
#include "kit/window/overlay.h"

#include <algorithm>
#include <cstdlib>

#include "kit/kit.h"
#include "kit/window/overlay_lines.h"
#include "kit/window/pause_mark.h"

namespace kit {
namespace {

constexpr uint32_t kInk = 0xF0F0F0;
constexpr Uint8 kBoxAlpha = 176;
constexpr int kLineHeight = 16;
constexpr int kNoticeY = 420;
constexpr int kMarkY = 8;
constexpr int kMarkRight = kFrameWidth - 8;
constexpr int kPausedY = kPauseBars[0].y + kPauseBars[0].h + 14;

}  // namespace

// Copes with only one of the two having been made. It must run before the renderer is destroyed,
// since that frees the texture too.
void Overlay::Close() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  fresh_ = false;
}

void Overlay::Render(SDL_Renderer* renderer, const SDL_Rect& picture, const OverlayContent& content) {
  if (content.Empty()) return;
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kFrameWidth,
                                 kFrameHeight);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!texture_ || !surface_) {
      Close();
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    fresh_ = false;
  }
  // Crisp at a whole-number scale, as the frame is; smooth at the sharp fit's, where pixels cannot be.
  const bool whole = picture.w % kFrameWidth == 0 && picture.h % kFrameHeight == 0;
  SDL_SetTextureScaleMode(texture_, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  // painted_ is set only after a successful upload, so a failed one is tried again at the next
  // call with the same content.
  if (!fresh_ || !(content == painted_)) {
    Paint(content);
    if (SDL_UpdateTexture(texture_, nullptr, surface_->pixels, surface_->pitch) != 0) return;
    painted_ = content;
    fresh_ = true;
  }
  for (const SDL_Rect& place : places_) {
    // Both edges are scaled and the size is their difference, so boxes that touch in the frame
    // still touch here. At 1.5 times the size, with the picture at 0, x 5 and width 10 give 7 to
    // 22; a neighbour at 15 starts at 22.
    const int left = picture.x + place.x * picture.w / kFrameWidth;
    const int top = picture.y + place.y * picture.h / kFrameHeight;
    const int right = picture.x + (place.x + place.w) * picture.w / kFrameWidth;
    const int bottom = picture.y + (place.y + place.h) * picture.h / kFrameHeight;
    const SDL_Rect to{left, top, right - left, bottom - top};
    SDL_RenderCopy(renderer, texture_, &place, &to);
  }
}

// SDL_FillRect overwrites instead of blending, so the text must come after the fill, and a later
// box replaces what it covers.
void Overlay::Boxed(int x, int y, const std::string& text) {
  const int width = text_.Width(text.c_str(), false);
  const SDL_Rect box{x, y, width + 2 * kOverlayPad, kLineHeight + 2 * kOverlayPad};
  SDL_FillRect(surface_, &box, SDL_MapRGBA(surface_->format, 0, 0, 0, kBoxAlpha));
  places_.push_back(box);
  text_.Draw(surface_, x + kOverlayPad, y + kOverlayPad, text.c_str(), kInk);
}

// A dark see-through box along the bottom, the moment and the length at its left, the bar (filled to the
// moment; a seek under way marked lighter up to where it goes), the speed at its right.
void Overlay::PaintTimeline(const TimelineContent& timeline) {
  const SDL_Rect box{kTimelineLeft, kTimelineTop, kTimelineWidth, kTimelineHeight};
  SDL_FillRect(surface_, &box, SDL_MapRGBA(surface_->format, 0, 0, 0, kBoxAlpha));
  places_.push_back(box);
  const int textY = kTimelineTop + (kTimelineHeight - kLineHeight) / 2;
  text_.Draw(surface_, kTimelineLeft + kOverlayPad, textY, timeline.clock.c_str(), kInk);
  const SDL_Rect bar{kTimelineBarLeft, kTimelineBarTop, kTimelineBarWidth, kTimelineBarHeight};
  SDL_FillRect(surface_, &bar, SDL_MapRGBA(surface_->format, 0x58, 0x58, 0x58, 0xFF));
  // A negative value means no seek. With 100 filled and 160 sought, the mark starts at 100 and is
  // 61 wide, so it includes pixel 160; the extra one keeps it visible when both are equal.
  if (timeline.sought >= 0) {
    const int from = std::min(timeline.filled, timeline.sought);
    const SDL_Rect sought{kTimelineBarLeft + from, kTimelineBarTop,
                          std::abs(timeline.sought - timeline.filled) + 1, kTimelineBarHeight};
    SDL_FillRect(surface_, &sought, SDL_MapRGBA(surface_->format, 0xB0, 0xA0, 0x40, 0xFF));
  }
  const SDL_Rect filled{kTimelineBarLeft, kTimelineBarTop, timeline.filled, kTimelineBarHeight};
  SDL_FillRect(surface_, &filled, SDL_MapRGBA(surface_->format, 0xF0, 0xF0, 0xF0, 0xFF));
  if (!timeline.speed.empty()) {
    text_.Draw(surface_, kTimelineBarLeft + kTimelineBarWidth + 2 * kOverlayPad, textY,
               timeline.speed.c_str(), kInk);
  }
}

void Overlay::Paint(const OverlayContent& content) {
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 0));
  places_.clear();
  // Without a font places_ stays empty, so Render copies nothing.
  if (!text_.Ready()) return;
  auto centred = [&](int y, const std::string& text) {
    if (text.empty()) return;
    const int width = text_.Width(text.c_str(), false) + 2 * kOverlayPad;
    // A text wider than the frame starts at the left edge instead of outside it.
    Boxed(std::max(0, (kFrameWidth - width) / 2), y, text);
  };
  if (!content.titleHint.empty()) Boxed(kTitleHintX - kOverlayPad, kTitleHintY, content.titleHint);
  centred(kPausedY, content.paused);
  if (!content.help.rows.empty()) {
    const HelpPanel& help = content.help;
    // The four extra rows are the title, the end line and a blank row beside each. Ten keys' rows
    // make 14: the title in row 0, the keys in 2 to 11, the end line in 13.
    const int rows = static_cast<int>(help.rows.size()) + 4;
    const SDL_Rect panel{kHelpLeft, kHelpTop, kHelpWidth, rows * kHelpRowHeight + 2 * kOverlayPad};
    SDL_FillRect(surface_, &panel, SDL_MapRGBA(surface_->format, 0, 0, 0, 248));
    places_.push_back(panel);
    const int left = kHelpLeft + kOverlayPad;
    int y = kHelpTop + kOverlayPad;
    text_.Draw(surface_, left, y, help.title.c_str(), kInk);
    y += 2 * kHelpRowHeight;
    for (const HelpRow& row : help.rows) {
      text_.Draw(surface_, left, y, row.what.c_str(), kInk);
      const int keysX = left + kHelpLabelWidth;
      text_.Draw(surface_, keysX, y, row.keys.c_str(), kInk);
      // The pads' column, or further right when the keys reach into it.
      const int padX = std::max(keysX + kHelpKeysWidth, keysX + text_.Width(row.keys.c_str(), false) + 16);
      text_.Draw(surface_, padX, y, row.pad.c_str(), kInk);
      y += kHelpRowHeight;
    }
    y += kHelpRowHeight;
    text_.Draw(surface_, left, y, help.end.c_str(), kInk);
  }
  if (!content.mark.empty()) {
    // The same width as Boxed works out, so that the box ends exactly at kMarkRight.
    const int width = text_.Width(content.mark.c_str(), false) + 2 * kOverlayPad;
    Boxed(kMarkRight - width, kMarkY, content.mark);
  }
  centred(kNoticeY, content.notice);
  if (!content.timeline.clock.empty()) PaintTimeline(content.timeline);
}

}  // namespace kit
