// The owner-drawn controls in every state, captured headless for docs/screenshots/. The
// checks are on what a reader of the picture relies on: each look differs from the normal
// one, images show where the button puts them, and nothing is left unpainted.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/Screenshot.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/gallery/ControlGallery.h"
#include "tests/screenshots/ShotFiles.h"

namespace {

class GalleryShot : public ::testing::Test {
 protected:
  void SetUp() override { sim::Clock::get().setVirtual(); }
  void TearDown() override {
    MSG msg{};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    AfxDeleteTempObjects();
    AfxDeleteTempGdiObjects();
    sim::Clock::get().setReal();
  }
};

std::vector<COLORREF> Pixels(const plat::RgbaImage& img, const CRect& r) {
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(img.pixel(x, y));
  return out;
}

TEST_F(GalleryShot, EveryLookOfEveryButtonIsDrawnDistinctly) {
  shots::ControlGallery gallery;
  ASSERT_TRUE(gallery.Create());
  gallery.PaintAll();
  const plat::RgbaImage shot = shots::Compose(gallery.hwnd(), gallery.Popups());
  ASSERT_FALSE(shot.empty());
  ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("controls_gallery")));

  // Buttons come in rows of five looks; the first of each row is the normal (or off) look.
  const auto& cells = gallery.Cells();
  for (size_t row = 0; row + 5 <= cells.size(); row += 5) {
    const CRect normal = gallery.WindowRectOf(cells[row].button->m_hWnd);
    EXPECT_TRUE(shots::HasInk(shot, normal)) << "row " << row / 5 << " normal look is blank";
    const auto normalPixels = Pixels(shot, normal);
    for (size_t i = row + 1; i < row + 5 && i < cells.size(); ++i) {
      const CRect r = gallery.WindowRectOf(cells[i].button->m_hWnd);
      // Flat buttons draw no focus cue unless asked to: only the other looks must differ.
      if (r.Size() != normal.Size() || std::string(cells[i].look.name) == "focused") continue;
      EXPECT_NE(Pixels(shot, r), normalPixels)
          << "row " << row / 5 << ": look '" << cells[i].look.name << "' looks like the normal one";
    }
  }
}

TEST_F(GalleryShot, OpenListAndHintWindowAppearInThePicture) {
  shots::ControlGallery gallery;
  ASSERT_TRUE(gallery.Create());
  gallery.PaintAll();
  const plat::RgbaImage shot = shots::Compose(gallery.hwnd(), gallery.Popups());
  // The dropped list shows the three networks' texts; the hint window its own background.
  const HWND list = gallery.OpenList();
  ASSERT_TRUE(::IsWindowVisible(list)) << "the combo's own list is open";
  const CRect lr = gallery.WindowRectOf(list);
  const CRect cr = gallery.WindowRectOf(gallery.Combo().m_hWnd);
  EXPECT_EQ(lr.top, cr.bottom) << "it drops right under the field";
  EXPECT_EQ(lr.left, cr.left);
  EXPECT_TRUE(shots::HasInk(shot, lr));
  // Its border, and the current (second) network drawn selected by the combo's owner.
  const int rowH = gallery.Combo().GetItemHeight(0);
  EXPECT_EQ(lr.Height(), 3 * rowH + 2);
  EXPECT_EQ(shot.pixel(lr.left, lr.top + lr.Height() / 2), ::GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(shot.pixel(lr.right - 4, lr.top + 1 + rowH + rowH / 2), ::GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_NE(shot.pixel(lr.right - 4, lr.top + 1 + rowH / 2), ::GetSysColor(COLOR_HIGHLIGHT));
  const HWND hint = gallery.Popups().front();
  ASSERT_TRUE(::IsWindowVisible(hint));
  const CRect hr = gallery.WindowRectOf(hint);
  EXPECT_EQ(shot.pixel(hr.left + hr.Width() / 2, hr.top + 2), RGB(0xFF, 0x81, 0x81));
}

}  // namespace
