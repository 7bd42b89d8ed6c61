// Every picture the game loads exists, decodes with the game's own loader, has the size its place on
// screen needs, and is see-through where it is drawn over other things.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/assets/language.h"
#include "kit/assets/picture.h"
#include "tests/support/test_paths.h"

namespace {

const std::string kPictures = test_paths::AssetsDir() + "/画像/";

enum class Clear {
  kNone,    // a full-window picture: drawn over the white frame only
  kSome,    // drawn over figures, needs see-through parts
  kFigure,  // a 96 × 96 figure: see-through corners and the figure in the middle
  kOffset,  // a 96 × 96 charge picture: see-through corners (the ball of light sits off-centre)
};

struct PictureCase {
  const char* name;
  int width;
  int height;
  Clear clear;
};

std::vector<PictureCase> AllPictureCases() {
  std::vector<PictureCase> cases;
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const char* stem : {"chara", "schara"})
      for (const char* suffix : {"1", "1b", "1c", "1d", "1e", "1f", "1g", "1h", "1i", "1j", "1k", "1l"})
        n.push_back(std::string(stem) + suffix + ".png");
    for (int i = 1; i <= 8; ++i) n.push_back("misa" + std::to_string(i) + ".png");
    for (int i = 1; i <= 6; ++i) n.push_back("kame" + std::to_string(i) + ".png");
    return n;
  }();
  for (const std::string& n : names)
    cases.push_back({n.c_str(), 96, 96, n[0] == 'k' ? Clear::kOffset : Clear::kFigure});
  cases.push_back({"chara2.png", 96, 96, Clear::kFigure});
  cases.push_back({"gameover.png", 640, 480, Clear::kNone});
  cases.push_back({"kuria.png", 640, 480, Clear::kNone});
  for (const char* gate : {"hei.png", "don.png", "don2.png", "paka1.png", "paka2.png", "paka3.png"})
    cases.push_back({gate, 196, 196, Clear::kSome});
  cases.push_back({"kame7.png", 640, 288, Clear::kSome});
  cases.push_back({"kame10.png", 640, 288, Clear::kSome});
  // The English twins the kit loads in their place: the same size and use.
  const size_t tableCases = cases.size();
  for (const kit::PictureTwin& twin : kit::PictureTwins()) {
    for (size_t i = 0; i < tableCases; ++i) {
      if (twin.file == cases[i].name)
        cases.push_back({twin.english.data(), cases[i].width, cases[i].height, cases[i].clear});
    }
  }
  return cases;
}

kit::Image Load(const std::string& name) {
  std::string why;
  std::optional<kit::Image> image = kit::DecodePngFile(kPictures + name, &why);
  if (!image) ADD_FAILURE() << name << ": " << why;
  return image.value_or(kit::Image{});
}

uint32_t Alpha(uint32_t argb) { return argb >> 24; }

class PictureFile : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureFile, DecodesWithTheSizeAndTransparencyItsUseNeeds) {
  const PictureCase& c = GetParam();
  const kit::Image image = Load(c.name);
  ASSERT_EQ(image.width, c.width) << c.name;
  ASSERT_EQ(image.height, c.height) << c.name;
  int clear = 0, solid = 0;
  for (uint32_t p : image.argb) clear += Alpha(p) == 0, solid += Alpha(p) == 255;
  EXPECT_GT(solid, 0) << c.name << " shows nothing";
  if (c.clear == Clear::kNone) return;
  EXPECT_GT(clear, 0) << c.name << " has no see-through pixel";
  if (c.clear == Clear::kSome) return;
  const int w = image.width, h = image.height;
  for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
    EXPECT_EQ(Alpha(image.argb[corner]), 0u) << c.name << ": a figure is drawn over others without a box";
  if (c.clear == Clear::kOffset) return;
  // The game places a figure by its centre: the drawing's middle must be there.
  int left = w, right = -1, top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Alpha(image.argb[y * w + x]) != 0)
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
        bottom = std::max(bottom, y);
  EXPECT_NEAR((left + right) / 2.0, 47.5, 8) << c.name << " is not centred across";
  EXPECT_NEAR((top + bottom) / 2.0, 47.5, 8) << c.name << " is not centred down";
}

INSTANTIATE_TEST_SUITE_P(Table, PictureFile, testing::ValuesIn(AllPictureCases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                           // gameover.png as "gameover", its twin gameover.en.png as "gameover_en".
                           std::string n = info.param.name;
                           n = n.substr(0, n.rfind('.'));
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

// The share of pixels, among those opaque in either picture, that differ between the two.
double ShareChanged(const kit::Image& a, const kit::Image& b) {
  int shown = 0, changed = 0;
  for (size_t i = 0; i < a.argb.size() && i < b.argb.size(); ++i) {
    if (Alpha(a.argb[i]) == 0 && Alpha(b.argb[i]) == 0) continue;
    ++shown;
    changed += a.argb[i] != b.argb[i];
  }
  return shown == 0 ? 0.0 : static_cast<double>(changed) / shown;
}

struct PairCase {
  std::vector<const char*> names;  // pictures that must all differ from one another
  const char* what;
};

class DistinctPictures : public testing::TestWithParam<PairCase> {};

TEST_P(DistinctPictures, DifferInAtLeastATenthOfTheirPixels) {
  const PairCase& c = GetParam();
  std::vector<kit::Image> images;
  for (const char* n : c.names) images.push_back(Load(n));
  for (size_t i = 0; i < images.size(); ++i)
    for (size_t j = i + 1; j < images.size(); ++j)
      EXPECT_GE(ShareChanged(images[i], images[j]), 0.1)
          << c.what << ": " << c.names[i] << " and " << c.names[j] << " look alike";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DistinctPictures,
    testing::Values(PairCase{{"chara1.png", "chara1b.png", "chara1c.png"}, "walking right"},
                    PairCase{{"chara1d.png", "chara1e.png", "chara1f.png"}, "walking up"},
                    PairCase{{"chara1g.png", "chara1h.png", "chara1i.png"}, "walking down"},
                    PairCase{{"chara1j.png", "chara1k.png", "chara1l.png"}, "walking left"},
                    PairCase{{"schara1.png", "schara1b.png", "schara1c.png"}, "Super form right"},
                    PairCase{{"schara1d.png", "schara1e.png", "schara1f.png"}, "Super form up"},
                    PairCase{{"schara1g.png", "schara1h.png", "schara1i.png"}, "Super form down"},
                    PairCase{{"schara1j.png", "schara1k.png", "schara1l.png"}, "Super form left"},
                    PairCase{{"misa1.png", "misa2.png", "misa3.png", "misa4.png", "misa5.png", "misa6.png",
                              "misa7.png", "misa8.png"},
                             "Missile headings"}));

}  // namespace

namespace {

// The eight headings are one drawing turned: opposite headings are each other turned half a circle.
class OppositeHeadings : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(OppositeHeadings, AreOneDrawingTurnedHalfACircle) {
  const kit::Image a = Load(GetParam().first), b = Load(GetParam().second);
  ASSERT_EQ(a.argb.size(), b.argb.size());
  const int n = static_cast<int>(a.argb.size());
  int mismatched = 0;
  for (int i = 0; i < n; ++i) mismatched += a.argb[i] != b.argb[n - 1 - i];
  EXPECT_EQ(mismatched, 0) << GetParam().first << " and " << GetParam().second;
}

INSTANTIATE_TEST_SUITE_P(Table, OppositeHeadings,
                         testing::Values(std::pair{"misa1.png", "misa2.png"},
                                         std::pair{"misa3.png", "misa4.png"},
                                         std::pair{"misa5.png", "misa8.png"},
                                         std::pair{"misa6.png", "misa7.png"}));

}  // namespace

namespace {

// The nose points where the Missile moves: its fins and exhaust, the heavy end, trail behind the centre.
struct HeadingCase {
  const char* name;
  int dx;
  int dy;
};

class MissileHeading : public testing::TestWithParam<HeadingCase> {};

TEST_P(MissileHeading, TrailsItsTailBehindTheWayItMoves) {
  const HeadingCase& c = GetParam();
  const kit::Image image = Load(c.name);
  double sumX = 0, sumY = 0;
  int count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (Alpha(image.argb[y * image.width + x]) != 0) sumX += x, sumY += y, ++count;
  ASSERT_GT(count, 0);
  const double ahead = (sumX / count - 47.5) * c.dx + (sumY / count - 47.5) * c.dy;
  EXPECT_LT(ahead, -4.0) << c.name << " does not point towards (" << c.dx << ", " << c.dy << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, MissileHeading,
                         testing::Values(HeadingCase{"misa1.png", 0, -1}, HeadingCase{"misa2.png", 0, 1},
                                         HeadingCase{"misa3.png", -1, 0}, HeadingCase{"misa4.png", 1, 0},
                                         HeadingCase{"misa5.png", 1, -1}, HeadingCase{"misa6.png", -1, -1},
                                         HeadingCase{"misa7.png", 1, 1}, HeadingCase{"misa8.png", -1, 1}),
                         [](const testing::TestParamInfo<HeadingCase>& info) {
                           // gameover.png as "gameover", its twin gameover.en.png as "gameover_en".
                           std::string n = info.param.name;
                           n = n.substr(0, n.rfind('.'));
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

}  // namespace
