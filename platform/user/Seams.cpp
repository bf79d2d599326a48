// The installable seams (painting, colours, dialog fonts, display) and the test-visible logs.
#include <cmath>
#include <mutex>

#include "platform/user/InputState.h"
#include "platform/user/UserInternal.h"

namespace plat {

namespace {

// Held while the hooks, font functions and display are replaced. Functions here that call a hook
// copy it under the lock and call the copy after releasing it: the mutex is not recursive, so a
// hook coming back into this code would otherwise deadlock.
std::mutex g_seamMutex;
PaintHooks g_paint;
SysColorHooks g_colors;
DialogFontMetricsFn g_metrics;
DialogFontFactory g_fontFactory;
Display* g_display = nullptr;
std::mutex g_logMutex;
std::vector<UINT> g_beeps;

struct FaceMetrics {
  const char* face;
  int cx;  // at 8 pt, 96 dpi
  int cy;
};

// Average character width and height of the faces dialogs name, at 8 pt and 96 dpi; other
// sizes scale linearly. GDI replaces this with real measurements.
constexpr FaceMetrics kFaces[] = {
    {"MS Shell Dlg", 6, 13},   {"MS Shell Dlg 2", 6, 13}, {"MS Sans Serif", 6, 13},
    {"Microsoft Sans Serif", 6, 13}, {"Tahoma", 6, 13},   {"Segoe UI", 6, 13},
    {"Arial", 6, 14},          {"Verdana", 7, 13},        {"Courier New", 7, 13},
    {"System", 8, 16},
};

}  // namespace

void SetPaintHooks(PaintHooks hooks) {
  std::lock_guard lock(g_seamMutex);
  g_paint = std::move(hooks);
}

const PaintHooks& GetPaintHooks() { return g_paint; }

void SetSysColorHooks(SysColorHooks hooks) {
  std::lock_guard lock(g_seamMutex);
  g_colors = std::move(hooks);
}

void SetDialogFontMetrics(DialogFontMetricsFn fn) {
  std::lock_guard lock(g_seamMutex);
  g_metrics = std::move(fn);
}

// An installed function replaces the table entirely. Otherwise a face the table lacks counts as 6
// by 13, and Tahoma at 12 pt and weight 700 gives 6 * 12 / 8 = 9, plus 1 for bold, with a height
// of 19.5 rounded to 20.
FontMetrics DialogFontMetrics(std::string_view face, int pointSize, int weight) {
  DialogFontMetricsFn fn;
  {
    std::lock_guard lock(g_seamMutex);
    fn = g_metrics;
  }
  if (fn) return fn(face, pointSize, weight);
  int cx = 6;
  int cy = 13;
  for (const FaceMetrics& f : kFaces) {
    if (wm::EqualNoCase(f.face, face)) {
      cx = f.cx;
      cy = f.cy;
      break;
    }
  }
  // Applies to the table only; an installed function receives a zero or negative size unchanged.
  if (pointSize <= 0) pointSize = 8;
  FontMetrics m;
  m.avgCharWidth = static_cast<int>(std::lround(cx * pointSize / 8.0));
  m.height = static_cast<int>(std::lround(cy * pointSize / 8.0));
  if (weight >= 700) m.avgCharWidth += 1;
  return m;
}

void SetDialogFontFactory(DialogFontFactory fn) {
  std::lock_guard lock(g_seamMutex);
  g_fontFactory = std::move(fn);
}

// Returns null when no factory is installed, so callers must handle that.
HFONT CreateDialogFontThroughSeam(std::string_view face, int pointSize, int weight, bool italic) {
  DialogFontFactory fn;
  {
    std::lock_guard lock(g_seamMutex);
    fn = g_fontFactory;
  }
  return fn ? fn(face, pointSize, weight, italic) : nullptr;
}

// Keeps only the pointer, so the display must stay alive for as long as it is set.
void SetDisplay(Display* display, int screenWidth, int screenHeight) {
  {
    std::lock_guard lock(g_seamMutex);
    g_display = display;
  }
  wm::WindowTable::get().setScreen(screenWidth, screenHeight);
}

Display* GetDisplay() {
  std::lock_guard lock(g_seamMutex);
  return g_display;
}

std::vector<UINT> BeepLog() {
  std::lock_guard lock(g_logMutex);
  return g_beeps;
}

void ClearBeepLog() {
  std::lock_guard lock(g_logMutex);
  g_beeps.clear();
}

HCURSOR CurrentCursor() { return wm::InputState::get().cursorShape(); }

// Colour 0 is a valid answer, so *answered tells a hook's black from no hook at all. It is written
// on every call and must not be null.
DWORD SysColorThroughSeam(int index, bool* answered) {
  std::function<DWORD(int)> fn;
  {
    std::lock_guard lock(g_seamMutex);
    fn = g_colors.color;
  }
  *answered = static_cast<bool>(fn);
  return fn ? fn(index) : 0;
}

// Null is also the result when no brush hook is set; a colour hook may be installed without one.
HBRUSH SysBrushThroughSeam(int index) {
  std::function<HBRUSH(int)> fn;
  {
    std::lock_guard lock(g_seamMutex);
    fn = g_colors.brush;
  }
  return fn ? fn(index) : nullptr;
}

}  // namespace plat

namespace plat::wm {
Display* CurrentDisplay() { return plat::GetDisplay(); }
}  // namespace plat::wm

// Makes no sound: the type goes into the log, which grows until ClearBeepLog() empties it.
BOOL MessageBeep(UINT type) {
  std::lock_guard lock(plat::g_logMutex);
  plat::g_beeps.push_back(type);
  return TRUE;
}
