/*
 * Exercises the MFC-style wrappers on a 12 by 12 canvas, checking the handles they report and the
 * pixels they leave. The fixture lends the canvas's device context to a CDC for each test and
 * takes it back before either is destroyed. Objects are selected out again before they are reused
 * or go out of scope.
 */
#include "platform/mfcgdi/AfxGdi.h"
#include "platform/user/User.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

class WrapperTest : public ::testing::Test {
 protected:
  WrapperTest() : canvas(12, 12) { dc.Attach(canvas.dc()); }
  ~WrapperTest() override {
    // An attached CDC deletes its handle when destroyed, and dc goes before canvas, so the
    // borrowed handle has to be released here.
    dc.Detach();
    AfxDeleteTempGdiObjects();
  }
  Canvas canvas;
  CDC dc;
};

TEST_F(WrapperTest, SelectObjectHandsBackThePreviousWrapper) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* old = dc.SelectObject(&red);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->m_hObject, GetStockObject(BLACK_PEN));
  CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
  CPen* prev = dc.SelectObject(&blue);
  EXPECT_EQ(prev->m_hObject, red.m_hObject);
  // The same handle gives the same temporary wrapper until idle time.
  EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(red.m_hObject)), prev);
  dc.SelectObject(old);
  CBrush brush(RGB(1, 2, 3));
  CBrush* oldBrush = dc.SelectObject(&brush);
  EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, brush.m_hObject);
  dc.SelectObject(oldBrush);
  CFont font;
  // The size is in tenths of a point: 8 * 96 / 72 is 10.67, which rounds to 11.
  ASSERT_TRUE(font.CreatePointFont(80, "MS Shell Dlg"));
  LOGFONTA lf{};
  font.GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -11);  // 8 pt at 96 dpi
}

TEST_F(WrapperTest, FillSolidRectAndDraw3dRectPixels) {
  dc.FillSolidRect(CRect(0, 0, 12, 12), RGB(5, 5, 5));
  EXPECT_EQ(dc.GetBkColor(), RGB(5, 5, 5));  // left set, as the framework does
  // The rectangle covers columns 1 to 6 and rows 1 to 5, so (7, 6) lies just outside.
  dc.Draw3dRect(CRect(1, 1, 7, 6), RGB(255, 255, 255), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(5, 1), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(6, 1), RGB(0, 0, 0));  // top-right corner belongs to the right line
  EXPECT_EQ(dc.GetPixel(1, 5), RGB(0, 0, 0));  // bottom-left corner belongs to the bottom line
  EXPECT_EQ(dc.GetPixel(1, 4), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(6, 5), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(5, 5, 5));
  EXPECT_EQ(dc.GetPixel(7, 6), RGB(5, 5, 5));
}

TEST_F(WrapperTest, ImageListDrawsMaskedImagesOnTheirBackground) {
  // Two 2x2 images in a strip; magenta is transparent.
  CBitmap strip;
  ASSERT_TRUE(strip.CreateBitmap(4, 2, 1, 32, nullptr));
  CDC mem;
  mem.CreateCompatibleDC(&dc);
  CBitmap* old = mem.SelectObject(&strip);
  mem.FillSolidRect(CRect(0, 0, 4, 2), RGB(255, 0, 255));
  mem.SetPixel(0, 0, RGB(0, 128, 0));
  mem.SetPixel(3, 1, RGB(0, 0, 128));
  // A bitmap can be selected into only one device context at a time, so it is freed before the
  // list reads it.
  mem.SelectObject(old);
  CImageList list;
  ASSERT_TRUE(list.Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 1));
  // Add returns the index of the first new image; the strip, 4 pixels wide, gives two.
  EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
  EXPECT_EQ(list.GetImageCount(), 2);
  dc.FillSolidRect(CRect(0, 0, 12, 12), RGB(9, 9, 9));
  ASSERT_TRUE(list.Draw(&dc, 0, CPoint(4, 4), ILD_TRANSPARENT));
  EXPECT_EQ(dc.GetPixel(4, 4), RGB(0, 128, 0));
  EXPECT_EQ(dc.GetPixel(5, 4), RGB(9, 9, 9));
  list.SetBkColor(RGB(200, 200, 200));
  // Image 1 starts at strip column 2, so strip pixel (3, 1) is its (1, 1).
  list.Draw(&dc, 1, CPoint(0, 0), ILD_NORMAL);
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 128));
  EXPECT_EQ(dc.GetPixel(0, 0), RGB(200, 200, 200));
  EXPECT_FALSE(list.Draw(&dc, 5, CPoint(0, 0), ILD_NORMAL));
}

TEST_F(WrapperTest, RegionWrapperClipsTheDc) {
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 3, 3));
  EXPECT_TRUE(rgn.PtInRegion(CPoint(1, 1)));
  dc.SelectClipRgn(&rgn);
  dc.FillSolidRect(CRect(0, 0, 12, 12), RGB(1, 1, 1));
  // GetPixel fails outside the clip region, so clipping ends before (3, 3) is read.
  dc.SelectClipRgn(nullptr);
  EXPECT_EQ(dc.GetPixel(2, 2), RGB(1, 1, 1));
  EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 255, 255));
}

}  // namespace
