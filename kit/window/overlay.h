// What the window draws over the game's frame in words: a notice, the corner's mark, the pause's words,
// the Title screen's hint, the help panel and a watched recording's timeline. They are drawn in the labels'
// font into a transparent surface of the frame's own 640 x 480 pixels, light text on a dark see-through box,
// and that surface is laid over the picture at the frame's layout, so it scales as the frame does. Nothing of
// it goes into the game's frame: a trace, a recording, F12's picture and yokero-sim's frames are the same
// with it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "kit/assets/text.h"
#include "kit/window/timeline.h"

namespace kit {

// One row of the help panel: what a key does, its keys, its pad buttons. A row with nothing in it is a gap.
struct HelpRow {
  std::string what;
  std::string keys;
  std::string pad;
  bool operator==(const HelpRow&) const = default;
};

// The help panel: a heading, a row per action or window key, how it ends.
struct HelpPanel {
  std::string title;
  std::vector<HelpRow> rows;
  std::string end;
  bool operator==(const HelpPanel&) const = default;
};

struct OverlayContent {
  std::string notice;        // centred near the bottom
  std::string mark;          // top right
  std::string paused;        // under the pause's bars
  std::string titleHint;     // under the Title screen's instruction line
  HelpPanel help;            // shown when it has rows
  TimelineContent timeline;  // along the bottom while a recording is watched, when it has a clock
  bool Empty() const { return *this == OverlayContent{}; }
  bool operator==(const OverlayContent&) const = default;
};

class Overlay {
 public:
  Overlay() = default;
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;
  ~Overlay() { Close(); }

  // Draws `content` over `picture`, the frame's rectangle on `renderer`'s target. Nothing when it is
  // empty; the words are drawn afresh only when they change.
  void Render(SDL_Renderer* renderer, const SDL_Rect& picture, const OverlayContent& content);
  // Lets the texture go, before its renderer goes.
  void Close();

 private:
  void Paint(const OverlayContent& content);
  // A dark see-through box around `text` with its top-left at (x, y), the text inside it.
  void Boxed(int x, int y, const std::string& text);
  void PaintTimeline(const TimelineContent& timeline);

  TextRenderer text_;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  OverlayContent painted_;
  // Where the words are, in the frame's pixels: only these places are laid over the picture, as blending
  // the whole frame each frame costs a renderer without a graphics card much.
  std::vector<SDL_Rect> places_;
  bool fresh_ = false;  // the texture holds painted_
};

}  // namespace kit
