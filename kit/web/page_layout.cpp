// The page lays out its picture by the desktop's rule, in the kit's own code (kit/layout/frame_layout.h):
// it asks with the room it has for the picture in device pixels, a whole screen's worth as far as the
// rule goes, and reads the answer one field at a time.
#include <emscripten.h>

#include "kit/layout/frame_layout.h"

// Field `field` of the layout for a room of `width` x `height` device pixels: 0 the mode (0 whole-number,
// 1 sharp), 1 the whole-number scale the frame is drawn at first, 2 to 5 the picture's x, y, width and
// height in the room. -1 for any other field.
extern "C" EMSCRIPTEN_KEEPALIVE int yokero_frame_layout(int width, int height, int field) {
  const kit::FrameLayout layout = kit::LayOutFrame(width, height, true);
  switch (field) {
    case 0:
      return layout.mode == kit::ScaleMode::kSharp ? 1 : 0;
    case 1:
      return layout.scale;
    case 2:
      return layout.picture.x;
    case 3:
      return layout.picture.y;
    case 4:
      return layout.picture.w;
    case 5:
      return layout.picture.h;
    default:
      return -1;
  }
}
