// What lands in the frame: blending, transparency, clipping and labels.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "kit/assets/language.h"
#include "kit/headless/headless.h"
#include "kit/kit.h"
#include "kit/warn.h"

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class KitDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fixtures::TempDir();
    kit::HeadlessOptions options;
    options.script = {{kit::ScriptLine::Kind::Keys, 1000, {}, -1}};
    options.onPresent = [this](int64_t, const uint32_t* pixels) { shown_.assign(pixels, pixels + kW * kH); };
    kit::UseHeadless(options);
    ASSERT_EQ(KitInit(), 0);
    SetBackgroundColour(255, 255, 255);
    SelectDrawTarget(-2);
    ClearFrame();
  }
  void TearDown() override { KitEnd(); }

  int Picture(const char* name, int w, int h, const std::vector<uint32_t>& argb, bool alpha) {
    const std::string path = dir_ + "/" + name;
    fixtures::WritePng(path, w, h, argb, alpha);
    return LoadPicture(path.c_str(), 0);
  }
  const std::vector<uint32_t>& Show() {
    EXPECT_EQ(PresentFrame(), 0);
    return shown_;
  }
  static uint32_t At(const std::vector<uint32_t>& f, int x, int y) { return f[y * kW + x] | 0xFF000000u; }

  std::string dir_;
  std::vector<uint32_t> shown_;
};

TEST_F(KitDrawing, AlphaBlendsOverTheBackground) {
  const int p = Picture("p.png", 2, 1, {0xFF0000FF, 0x80000000}, true);
  DrawPicture(10, 20, p, 1);
  const auto& f = Show();
  EXPECT_EQ(At(f, 10, 20), 0xFF0000FFu);
  const uint32_t half = At(f, 11, 20);  // half-transparent black over white: mid grey
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 127, 2);
  EXPECT_EQ(At(f, 12, 20), kWhite);
}

TEST_F(KitDrawing, BlackIsTransparentInPicturesWithoutAlpha) {
  const int p = Picture("q.png", 2, 1, {0xFF000000, 0xFF00FF00}, false);
  DrawPicture(0, 0, p, 1);
  const auto& f = Show();
  EXPECT_EQ(At(f, 0, 0), kWhite);
  EXPECT_EQ(At(f, 1, 0), 0xFF00FF00u);
}

TEST_F(KitDrawing, PicturesAreClippedAtEveryEdge) {
  const int p = Picture("r.png", 4, 4, std::vector<uint32_t>(16, 0xFFFF0000), true);
  struct Case {
    int x, y;      // where the 4 x 4 picture is drawn
    int inX, inY;  // a frame pixel it must cover
  };
  const Case cases[] = {{-2, 100, 1, 101}, {638, 100, 639, 101}, {100, -2, 100, 0}, {100, 478, 100, 479}};
  for (const Case& c : cases) {
    ClearFrame();
    EXPECT_EQ(DrawPicture(c.x, c.y, p, 1), 0);
    const auto& f = Show();
    int red = 0;
    for (uint32_t px : f) red += (px | 0xFF000000u) == 0xFFFF0000u;
    EXPECT_EQ(At(f, c.inX, c.inY), 0xFFFF0000u) << c.x << "," << c.y;
    EXPECT_EQ(red, 8) << "half the picture is inside at " << c.x << "," << c.y;
  }
  ClearFrame();
  EXPECT_EQ(DrawPicture(-10, -10, p, 1), 0);  // wholly outside: nothing drawn, nothing broken
  EXPECT_EQ(DrawPicture(640, 480, p, 1), 0);
  EXPECT_EQ(At(Show(), 0, 0), kWhite);
}

TEST_F(KitDrawing, LabelsDrawInTheirColourWithAlphaIgnored) {
  ASSERT_EQ(DrawLabel(20, 240, "敵を避けましょう", 0x0000FF00, 0), 0);
  const auto& f = Show();
  int ink = 0;
  int elsewhere = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const uint32_t px = At(f, x, y);
      if (px == kWhite) continue;
      const bool inRow = y >= 240 && y < 240 + 18 && x >= 20 && x < 20 + 8 * 16;
      (inRow && px == 0xFF00FF00u ? ink : elsewhere) += 1;
    }
  }
  EXPECT_GT(ink, 100);      // eight full-width glyphs of solid green
  EXPECT_EQ(elsewhere, 0);  // no antialiasing, nothing outside the line
}

// A picture with an English twin beside it is read from the twin in English, and from its own file when
// the twin cannot be read, with one line saying so.
struct TwinCase {
  const char* name;
  kit::Language language;
  bool twinThere;
  uint32_t shown;
  bool warned;
};

class KitPictureTwin : public KitDrawing, public testing::WithParamInterface<TwinCase> {};

TEST_P(KitPictureTwin, IsLoadedInEnglish) {
  const TwinCase& c = GetParam();
  const std::string twin = dir_ + "/gameover.en.png";
  if (c.twinThere) fixtures::WritePng(twin, 1, 1, {0xFF0000FF}, true);
  kit::UseLabelStyle({c.language, false});
  const int p = Picture("gameover.png", 1, 1, {0xFFFF0000}, true);
  ASSERT_GE(p, 0);
  DrawPicture(5, 5, p, 1);
  EXPECT_EQ(At(Show(), 5, 5), c.shown);
  EXPECT_EQ(kit::WarningFor("picture:" + twin).empty(), !c.warned) << kit::WarningFor("picture:" + twin);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, KitPictureTwin,
    testing::Values(TwinCase{"EnglishTwin", kit::Language::kEnglish, true, 0xFF0000FF, false},
                    TwinCase{"JapaneseOwnFile", kit::Language::kJapanese, true, 0xFFFF0000, false},
                    TwinCase{"EnglishWithoutTwin", kit::Language::kEnglish, false, 0xFFFF0000, true}),
    [](const testing::TestParamInfo<TwinCase>& info) { return info.param.name; });

// The style changes only the pixels: the game's line drawn in English is its English line drawn as it
// stands, and an edge lies only round light labels, black, within a pixel of their ink.
struct StyleCase {
  const char* name;
  kit::LabelStyle style;
  const char* text;
  uint32_t colour;
  const char* sameAs;  // drawn without a style, this gives the same frame (apart from the edge)
  bool edged;
};

const char* const kTitle = "左があなたで右が敵です。敵を避けましょう。スペースキーでスタート";
const char* const kComing = "右下から何か来ています。";
constexpr kit::LabelStyle kEnglish{kit::Language::kEnglish, false};
constexpr kit::LabelStyle kOutlined{kit::Language::kJapanese, true};

const StyleCase kStyles[] = {
    {"EnglishLineInItsPlace", kEnglish, kTitle, 0xFF000000,
     "You are on the left, the enemy on the right. Dodge it! Press Space to start.", false},
    {"JapaneseAsGiven", {}, kTitle, 0xFF000000, kTitle, false},
    {"OtherTextAsGiven", kEnglish, "敵を避けましょう", 0xFF000000, "敵を避けましょう", false},
    {"DarkLabelsGetNoEdge", kOutlined, kComing, 0xFF000000, kComing, false},
    {"LightLabelsGetABlackEdge", kOutlined, kComing, 0xFF00FF00, kComing, true},
};

class KitLabelStyle : public KitDrawing, public testing::WithParamInterface<StyleCase> {};

TEST_P(KitLabelStyle, ChangesOnlyThePixels) {
  const StyleCase& c = GetParam();
  kit::UseLabelStyle(c.style);
  ASSERT_EQ(DrawLabel(200, 240, c.text, c.colour, 0), 0);
  const std::vector<uint32_t> styled = Show();
  kit::UseLabelStyle({});
  ClearFrame();
  ASSERT_EQ(DrawLabel(200, 240, c.sameAs, c.colour, 0), 0);
  const std::vector<uint32_t> plain = Show();
  if (!c.edged) {
    EXPECT_TRUE(styled == plain);
    return;
  }
  int edge = 0;
  for (int y = 1; y < kH - 1; ++y) {
    for (int x = 1; x < kW - 1; ++x) {
      const uint32_t was = At(plain, x, y);
      const uint32_t now = At(styled, x, y);
      if (was == now) continue;
      ASSERT_EQ(was, kWhite) << x << "," << y;  // the ink stays as it was
      ASSERT_EQ(now, 0xFF000000u) << x << "," << y;
      bool nextToInk = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) nextToInk = nextToInk || At(plain, x + dx, y + dy) == c.colour;
      }
      EXPECT_TRUE(nextToInk) << x << "," << y;
      ++edge;
    }
  }
  EXPECT_GT(edge, 100);
}

INSTANTIATE_TEST_SUITE_P(Styles, KitLabelStyle, testing::ValuesIn(kStyles),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

}  // namespace
