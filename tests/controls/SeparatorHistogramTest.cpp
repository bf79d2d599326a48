// The etched separator and the throughput histogram, read back pixel by pixel.
#include <gtest/gtest.h>

#include "controls/CDunelStaticHistogram.h"
#include "controls/CSeparator.h"
#include "tests/controls/ControlsFixture.h"

namespace {

class PaintTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
  }
  void TearDown() override {
    host.DestroyWindow();
    ControlsTest::TearDown();
  }
  controlstest::CHostWnd host;
};

TEST_F(PaintTest, SeparatorDrawsAnEtchedLineInterruptedByItsCaption) {
  CSeparator sep;
  ASSERT_TRUE(sep.Create("Profile List", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(0, 0, 200, 16), &host));
  controlstest::MemorySurface s(200, 16);
  sep.PaintSeparator(s.dc());
  const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
  const COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
  EXPECT_EQ(s.at(190, 8), shadow);
  EXPECT_EQ(s.at(190, 9), light);
  // Behind the caption the line gives way to the face colour.
  EXPECT_NE(s.at(1, 8), shadow);
  sep.DestroyWindow();

  CSeparator vertical;
  ASSERT_TRUE(vertical.Create("ignored", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 60), &host));
  controlstest::MemorySurface v(10, 60);
  vertical.PaintSeparator(v.dc());
  EXPECT_EQ(v.at(5, 30), shadow);
  EXPECT_EQ(v.at(6, 30), light);
  EXPECT_EQ(v.at(2, 30), RGB(1, 2, 3));  // nothing else drawn
  vertical.DestroyWindow();
}

// The separator paints only its lines and caption; everywhere else it shows the window it
// sits on, as a control without a background does on the platform's screen. The parents
// here are a dialog face and a face of another colour, so a control that filled its own
// background (white or the face colour) cannot pass for one that shows its parent.
TEST_F(PaintTest, SeparatorShowsItsParentAroundItsLine) {
  struct Face {
    const char* name;
    COLORREF color;
  };
  const Face faces[] = {{"dialog face", ::GetSysColor(COLOR_3DFACE)}, {"blue face", RGB(10, 120, 200)}};
  for (const Face& face : faces) {
    SCOPED_TRACE(face.name);
    host.handlers[WM_ERASEBKGND] = [&face](WPARAM wParam, LPARAM) {
      RECT r{0, 0, 400, 300};
      HBRUSH brush = ::CreateSolidBrush(face.color);
      ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      ::DeleteObject(brush);
    };
    host.Invalidate(TRUE);
    CSeparator line;
    CSeparator captioned;
    ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 40, 220, 56), &host));
    ASSERT_TRUE(captioned.Create("Profile List", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 80, 220, 96), &host));
    const plat::RgbaImage shot = plat::CaptureWindow(host.GetSafeHwnd());
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(shot.pixel(100, 40 + 2), face.color);   // above the line
    EXPECT_EQ(shot.pixel(100, 40 + 14), face.color);  // below it
    EXPECT_EQ(shot.pixel(100, 40 + 8), ::GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(shot.pixel(200, 80 + 2), face.color);   // beside the caption, off the line
    EXPECT_EQ(shot.pixel(200, 80 + 8), ::GetSysColor(COLOR_3DSHADOW));
    line.DestroyWindow();
    captioned.DestroyWindow();
  }
}

TEST_F(PaintTest, HistogramShowsNewestBarsFirstBesideABlackLabelColumn) {
  CDunelStaticHistogram h;
  ASSERT_TRUE(h.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 60, 22), &host));
  h.m_crBar = RGB(0, 255, 0);
  EXPECT_EQ(h.SetLabelWidth(10), 1);
  controlstest::MemorySurface s(60, 22);
  h.PaintHistogram(s.dc());
  for (int x : {0, 5, 9, 10, 30, 59}) EXPECT_EQ(s.at(x, 10), RGB(0, 0, 0)) << x;

  EXPECT_EQ(h.AddValue(0.5), 1);
  EXPECT_EQ(h.GetWriteIndex(), 1);
  EXPECT_EQ(h.AddValue(2.0), 1);  // above full scale: the full bar
  h.PaintHistogram(s.dc());
  // Newest at the plot's left edge: maxH = 20 pixels of bar from the bottom.
  EXPECT_EQ(s.at(10, 21), RGB(0, 255, 0));
  EXPECT_EQ(s.at(11, 2), RGB(0, 255, 0));
  EXPECT_EQ(s.at(11, 1), RGB(0, 0, 0));
  // The older sample: half of 20 pixels.
  EXPECT_EQ(s.at(12, 21), RGB(0, 255, 0));
  EXPECT_EQ(s.at(12, 12), RGB(0, 255, 0));
  EXPECT_EQ(s.at(12, 11), RGB(0, 0, 0));
  EXPECT_EQ(s.at(14, 21), RGB(0, 0, 0));

  // The ring wraps: the oldest entries are overwritten.
  for (int i = 0; i < h.GetRingLength(); ++i) h.AddValue(0.25);
  EXPECT_EQ(h.GetWriteIndex(), 2);
  EXPECT_DOUBLE_EQ(h.GetSample(1), 0.25);
  EXPECT_EQ(h.SetFullScale(0), 1);
  h.PaintHistogram(s.dc());
  EXPECT_EQ(s.at(10, 21), RGB(0, 0, 0));
  h.DestroyWindow();
}

}  // namespace
