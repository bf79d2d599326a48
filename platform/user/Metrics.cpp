// System metrics, the work area and system colours.
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace plat {
// Answers queries about the system's sizes, settings and colours. GetSystemMetrics computes what
// depends on the screen from the window table's dimensions and looks the rest up in a constant
// table. GetSysColor asks the seam function declared here first and uses the built-in colours only
// when that reports no answer, while brushes come from their seam alone. Nothing here is stored
// between calls, so a changed screen size shows up in the next query.
DWORD SysColorThroughSeam(int index, bool* answered);
HBRUSH SysBrushThroughSeam(int index);
}  // namespace plat

namespace {

// Each value carries its SM_ index, so the table may stand in any order; the first entry with a
// matching index wins.
struct Metric {
  int index;
  int value;
};

// Fixed metrics of our frame and controls (see the frame constants in UserSeams.h); the
// screen-dependent ones are computed in GetSystemMetrics.
constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, plat::kScrollBarSize}, {SM_CYHSCROLL, plat::kScrollBarSize},
    {SM_CYCAPTION, plat::kCaptionHeight}, {SM_CXBORDER, plat::kBorderWidth},
    {SM_CYBORDER, plat::kBorderWidth},    {SM_CXDLGFRAME, plat::kDialogFrameWidth},
    {SM_CYDLGFRAME, plat::kDialogFrameWidth}, {SM_CYVTHUMB, plat::kScrollBarSize},
    {SM_CXHTHUMB, plat::kScrollBarSize},  {SM_CXICON, 32},
    {SM_CYICON, 32},                      {SM_CXCURSOR, 32},
    {SM_CYCURSOR, 32},                    {SM_CYMENU, 19},
    {SM_MOUSEPRESENT, 1},                 {SM_CYVSCROLL, plat::kScrollBarSize},
    {SM_CXHSCROLL, plat::kScrollBarSize}, {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 112},                      {SM_CYMIN, 27},
    {SM_CXSIZE, 18},                      {SM_CYSIZE, 18},
    {SM_CXFRAME, plat::kSizingFrameWidth}, {SM_CYFRAME, plat::kSizingFrameWidth},
    {SM_CXMINTRACK, 112},                 {SM_CYMINTRACK, 27},
    {SM_CXDOUBLECLK, 4},                  {SM_CYDOUBLECLK, 4},
    {SM_CXICONSPACING, 75},               {SM_CYICONSPACING, 75},
    {SM_CXEDGE, plat::kEdgeWidth},        {SM_CYEDGE, plat::kEdgeWidth},
    {SM_CXSMICON, 16},                    {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, plat::kSmallCaptionHeight}, {SM_CXMENUSIZE, 18},
    {SM_CYMENUSIZE, 18},                  {SM_CXDRAG, 4},
    {SM_CYDRAG, 4},                       {SM_CXMENUCHECK, 13},
    {SM_CYMENUCHECK, 13},                 {SM_XVIRTUALSCREEN, 0},
    {SM_YVIRTUALSCREEN, 0},               {SM_CMONITORS, 1},
    {SM_REMOTESESSION, 0},
};

// The classic scheme, until GDI installs its table.
constexpr COLORREF kSysColors[] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240),
    RGB(192, 192, 192), RGB(49, 106, 197),  RGB(236, 233, 216),
};

}  // namespace

int GetSystemMetrics(int index) {
  auto& table = plat::wm::WindowTable::get();
  const int w = table.screenWidth();
  const int h = table.screenHeight();
  // The task bar takes its height off the screen; the full-screen and maximized heights below
  // start from what is left.
  const int workH = h - plat::kTaskBarHeight;
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN: return w;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return h;
    case SM_CYFULLSCREEN: return workH - plat::kCaptionHeight;
    // A maximized window hangs its sizing frame over both edges: with a frame of 4, a 1024-pixel
    // screen gives 1032.
    case SM_CXMAXIMIZED: return w + 2 * plat::kSizingFrameWidth;
    case SM_CYMAXIMIZED: return workH + 2 * plat::kSizingFrameWidth;
    default: break;
  }
  for (const Metric& m : kMetrics) {
    if (m.index == index) return m.value;
  }
  // An unknown index gives 0 and sets no error, so callers cannot tell it from a metric whose
  // value is 0.
  return 0;
}

// Handles the work area and the two wheel settings; any other action fails with
// ERROR_INVALID_PARAMETER. The two unnamed arguments have no effect.
BOOL SystemParametersInfoA(UINT action, UINT, PVOID pvParam, UINT) {
  if (action == SPI_GETWORKAREA) {
    if (!pvParam) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // The work area starts at the screen's origin and ends above the task bar, the full width
    // across.
    auto& table = plat::wm::WindowTable::get();
    *static_cast<RECT*>(pvParam) =
        RECT{0, 0, table.screenWidth(), table.screenHeight() - plat::kTaskBarHeight};
    return TRUE;
  }
  if (action == SPI_GETWHEELSCROLLLINES || action == SPI_GETWHEELSCROLLCHARS) {
    if (!pvParam) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    // The platform's default: three lines (or characters) per notch.
    *static_cast<UINT*>(pvParam) = 3;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

DWORD GetSysColor(int index) {
  // A separate flag is needed because 0 is a real colour, black, and cannot stand for "no answer".
  bool answered = false;
  DWORD c = plat::SysColorThroughSeam(index, &answered);
  if (answered) return c;
  // The table holds 31 colours, so indexes 0 to 30 are valid; 5 gives white, while -1 or 31 gives
  // 0.
  if (index < 0 || index >= static_cast<int>(sizeof(kSysColors) / sizeof(kSysColors[0]))) return 0;
  return kSysColors[index];
}

HBRUSH GetSysColorBrush(int index) { return plat::SysBrushThroughSeam(index); }
