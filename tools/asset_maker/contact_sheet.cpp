// docs/assets.png: every picture at a glance with its file name, and the desktop icons.
#include "tools/asset_maker/art.h"
#include "tools/asset_maker/figures.h"
#include "tools/asset_maker/palette.h"
#include "tools/asset_maker/text_render.h"

namespace art {
namespace {

constexpr int kColumns = 7;
constexpr int kCellW = 176, kCellH = 152;
constexpr int kThumbW = 160, kThumbH = 120;
constexpr Colour kGridGrey = 0xFFD8D8E0;

// The large pictures shown at a quarter or half of their size; figures as the game shows them.
Canvas Thumbnail(const Canvas& picture) {
  if (picture.width() > 2 * kThumbW) return ScaleDown(picture, 4);
  if (picture.width() > kThumbW) return ScaleDown(picture, 2);
  return picture;
}

}  // namespace

Canvas ContactSheet(const std::vector<NamedPicture>& pictures) {
  const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  Canvas sheet(kColumns * kCellW + 1, rows * kCellH + 1, kWhite);
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    const int x = (i % kColumns) * kCellW, y = (i / kColumns) * kCellH;
    sheet.FillRect(x, y, kCellW + 1, 1, kGridGrey);
    sheet.FillRect(x, y + kCellH, kCellW + 1, 1, kGridGrey);
    sheet.FillRect(x, y, 1, kCellH + 1, kGridGrey);
    sheet.FillRect(x + kCellW, y, 1, kCellH + 1, kGridGrey);
    const Canvas thumb = Thumbnail(pictures[i].picture);
    // A faint box shows each picture's own extent on the white.
    const int tx = x + (kCellW - thumb.width()) / 2, ty = y + 4 + (kThumbH - thumb.height()) / 2;
    sheet.FillRect(tx - 1, ty - 1, thumb.width() + 2, 1, kGridGrey);
    sheet.FillRect(tx - 1, ty + thumb.height(), thumb.width() + 2, 1, kGridGrey);
    sheet.FillRect(tx - 1, ty - 1, 1, thumb.height() + 2, kGridGrey);
    sheet.FillRect(tx + thumb.width(), ty - 1, 1, thumb.height() + 2, kGridGrey);
    Compose(sheet, thumb, tx, ty);
    const Canvas label = RenderText(pictures[i].name, 12, 1, kInk, kClear);
    Compose(sheet, label, x + (kCellW - label.width()) / 2, y + kThumbH + 10);
  }
  return sheet;
}

Canvas Icon(int size) {
  const Canvas figure = PlayerPortrait();
  if (size == 16) {
    // Too small for the whole figure: the face alone, in a round badge.
    Canvas badge(16, 16);
    badge.FillEllipse(8, 8, 7, 7, kInk);
    badge.FillEllipse(8, 8, 6, 6, kSkyLight);
    Canvas face(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) face.Set(x, y, figure.Get(x + 8, y + 2));
    Compose(badge, face, 0, 0);
    return badge;
  }
  // The player's face-on figure in a round badge.
  Canvas badge(kFigureGrid, kFigureGrid);
  badge.FillEllipse(16, 16, 15, 15, kInk);
  badge.FillEllipse(16, 16, 14, 14, kSkyLight);
  Compose(badge, figure, 0, 0);
  return size == 48 ? BoxShrink(ScaleUp(badge, 3), 2) : ScaleUp(badge, size / kFigureGrid);
}

}  // namespace art
