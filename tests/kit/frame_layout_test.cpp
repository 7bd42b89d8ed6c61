/*
 * Checks the arithmetic that places the 640 x 480 frame in an output and picks the first window's
 * scale, with plain numbers and no window. One table runs LayOutFrame over output sizes, windowed
 * and fullscreen, and compares mode, scale and picture rectangle; sharp results must also keep
 * their scale tight around the picture. A second table checks FittingWindowScale.
 */
#include "kit/layout/frame_layout.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

// The expected picture reads x, y, w, h. For 1366 x 768 fullscreen the height limits the fit to
// 768 / 480 = 1.6, giving 1024 x 768 with bars of (1366 - 1024) / 2 = 171; a window of that size
// stays at scale 1.
struct LayoutCase {
  const char* name;
  int width;
  int height;
  bool fullscreen;
  FrameLayout expected;
};

constexpr ScaleMode kWhole = ScaleMode::kWhole;
constexpr ScaleMode kSharp = ScaleMode::kSharp;

// Drawable sizes, as SDL_GetRendererOutputSize gives them: on a high-density screen a window of 1280 x 960
// points draws 2560 x 1920 pixels, and the layout sees only the pixels.
const LayoutCase kLayouts[] = {
    {"FirstWindow", 640, 480, false, {kWhole, 1, {0, 0, 640, 480}}},
    {"ResizedWindowWithBars", 1300, 1000, false, {kWhole, 2, {10, 20, 1280, 960}}},
    {"WideWindowBarsAtTheSides", 2000, 960, false, {kWhole, 2, {360, 0, 1280, 960}}},
    {"LaptopWindowStaysWhole", 1366, 768, false, {kWhole, 1, {363, 144, 640, 480}}},
    {"LaptopFullscreenSharpFit", 1366, 768, true, {kSharp, 2, {171, 0, 1024, 768}}},
    {"XgaFullscreenSharpFit", 1024, 768, true, {kSharp, 2, {0, 0, 1024, 768}}},
    {"WideLaptopFullscreenSharpFit", 1600, 900, true, {kSharp, 2, {200, 0, 1200, 900}}},
    {"FullHdFullscreenTwice", 1920, 1080, true, {kWhole, 2, {320, 60, 1280, 960}}},
    {"SxgaFullscreenTwice", 1280, 1024, true, {kWhole, 2, {0, 32, 1280, 960}}},
    {"QhdFullscreenThrice", 2560, 1440, true, {kWhole, 3, {320, 0, 1920, 1440}}},
    {"UhdFullscreenFourTimes", 3840, 2160, true, {kWhole, 4, {640, 120, 2560, 1920}}},
    {"HighDensityWindow", 2560, 1920, false, {kWhole, 4, {0, 0, 2560, 1920}}},
    {"PortraitFullscreenSharpFit", 1080, 1920, true, {kSharp, 2, {0, 555, 1080, 810}}},
    // A window manager that ignores the smallest size: the picture shrinks, whole.
    {"SmallerThanTheFrame", 600, 400, false, {kSharp, 1, {33, 0, 533, 400}}},
    {"Minimised", 0, 0, false, {kWhole, 1, {0, 0, 0, 0}}},
};

class FrameLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayoutTest, FitsTheFrame) {
  const LayoutCase& c = GetParam();
  const FrameLayout layout = LayOutFrame(c.width, c.height, c.fullscreen);
  EXPECT_EQ(layout.mode, c.expected.mode);
  EXPECT_EQ(layout.scale, c.expected.scale);
  EXPECT_EQ(layout.picture, c.expected.picture)
      << layout.picture.w << "x" << layout.picture.h << "+" << layout.picture.x << "+" << layout.picture.y;
  // A minimised output has an empty picture, for which these bounds mean nothing.
  if (layout.mode == kSharp && layout.picture.w > 0) {
    // The whole-number picture is never smaller than the one it is stepped down to: only one linear step.
    EXPECT_GE(layout.scale * kFrameWidth, layout.picture.w);
    EXPECT_GE(layout.scale * kFrameHeight, layout.picture.h);
    // The scale is also the smallest that covers the picture: for a width of 1024 it is 2, since
    // 640 < 1024 <= 1280.
    EXPECT_LT((layout.scale - 1) * kFrameWidth, layout.picture.w);
  }
}

// The case name becomes part of the test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Outputs, FrameLayoutTest, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

struct FitCase {
  int usableWidth;
  int usableHeight;
  int scale;
};

// Scale 2 needs a width of 1280 + 64 = 1344, so 1343 falls back to 1. At 2560 x 1440 scale 3 would
// fill the whole height, leaving no margin, so 2 is expected. 640 x 480 still gives 1, the lowest
// scale expected here.
TEST(FrameLayout, FirstWindowIsTheLargestScaleThatFitsWithItsMargin) {
  const FitCase cases[] = {
      {1920, 1080, 2}, {1920, 1040, 2}, {1024, 768, 1},  {2560, 1440, 2},
      {3840, 2160, 4}, {1344, 1024, 2}, {1343, 1024, 1}, {640, 480, 1},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FittingWindowScale(c.usableWidth, c.usableHeight), c.scale)
        << c.usableWidth << "x" << c.usableHeight;
  }
}

}  // namespace
}  // namespace kit
