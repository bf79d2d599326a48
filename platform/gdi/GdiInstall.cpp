// GDI plugged into the window manager's seams.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <tuple>

#include "platform/gdi/FontWarmer.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/PixelMemory.h"
#include "platform/gdi/Screenshot.h"
#include "platform/gdi/TextEngine.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/kernel/StartupWork.h"
#include "platform/res/ResourceModel.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUser.h"

namespace plat::gdi {
namespace {

int PointsToPixels(int points) { return -((points * 96 + 36) / 72); }

LOGFONTA DialogLogFont(std::string_view face, int pointSize, int weight, bool italic) {
  LOGFONTA lf{};
  lf.lfHeight = PointsToPixels(pointSize);
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%.*s", static_cast<int>(std::min<size_t>(face.size(), LF_FACESIZE - 1)), face.data());
  return lf;
}

HDC BeginPaintHook(HWND hwnd, PAINTSTRUCT* ps) {
  auto lock = GdiLock();
  // The parent painted first; what the child leaves unpainted shows it.
  WindowSurfaces::get().showParentUnder(hwnd, ps->rcPaint);
  HDC hdc = NewDc(DcKind::Window, hwnd);
  if (auto dc = Find<DeviceContext>(hdc)) {
    // Painting is clipped to what was invalid.
    dc->paintClip = Region(ps->rcPaint);
  }
  return hdc;
}

void EndPaintHook(HWND hwnd, const PAINTSTRUCT* ps) {
  WindowSurfaces::get().settleUnder(hwnd);
  if (ps->hdc) ReleaseDC(hwnd, ps->hdc);
}

BOOL EraseHook(HWND hwnd, HDC hdc, HBRUSH brush) {
  if (!brush || !hdc) return FALSE;
  RECT client;
  if (!GetClientRect(hwnd, &client)) return FALSE;
  return FillRect(hdc, &client, brush) ? TRUE : FALSE;
}

}  // namespace

// Dialog base units of a font: the average width of the 52 letters, rounded, and the
// character cell height.
FontMetrics MeasureDialogFont(std::string_view face, int pointSize, int weight) {
  // A font of its own, measured by the text engine: no GDI object is touched.
  Font font(DialogLogFont(face, pointSize, weight, false));
  const int letters = TextEngine::get().width(font, U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  FontMetrics m;
  m.avgCharWidth = (letters + 26) / 52;
  m.height = font.metrics().height;
  return m;
}

}  // namespace plat::gdi

namespace plat {

void StartFontSystem() { gdi::TextEngine::get(); }

void PreparePixelMemory(std::size_t bytes) { gdi::PreparePixels(bytes); }

void PrepareDialogFonts() {
  // The first layout in a face loads it (fontconfig's match, the face's file), which would
  // otherwise fall on the first dialog or device context that uses it; what is measured here
  // is kept, so they find it ready.
  using Face = std::tuple<std::string, int, int>;
  std::set<Face> faces;
  for (const auto& [id, t] : res::ResourceTable::get().dialogs) {
    if (t.fontFace.empty()) continue;
    faces.emplace(t.fontFace, t.pointSize, t.fontWeight);
    // The regular and the bold weight at the dialogs' size too: a program's headings and
    // captions in the dialogs' face are mostly one of them.
    faces.emplace(t.fontFace, t.pointSize, FW_NORMAL);
    faces.emplace(t.fontFace, t.pointSize, FW_BOLD);
  }
  // Joined before the program ends: it adds to GDI's tables, which the exit handlers take down.
  StartStartupWork([faces = std::move(faces)] {
    if (StartupWorkStopping()) return;
    // The stock objects, with their fonts: every device context starts with them, and with
    // the system font's metrics. Text is measured without the GDI lock, which the thread that
    // builds the windows meanwhile needs.
    std::shared_ptr<gdi::Font> system;
    {
      auto lock = gdi::GdiLock();
      system = gdi::Find<gdi::Font>(gdi::StockHandle(SYSTEM_FONT));
    }
    if (system) gdi::TextEngine::get().measureFont(*system);
    std::set<std::string> families;
    for (const auto& [face, points, weight] : faces) {
      if (StartupWorkStopping()) return;
      gdi::MeasureDialogFont(face, points, weight);
      families.insert(face);
    }
    // A font asked for by its cell height (a positive height) first measures the cell of its
    // family and weight at one size; the program's own fonts whose faces map to the family of
    // a dialog face find that done for the regular and the bold weight.
    for (const std::string& face : families) {
      for (const int weight : {FW_NORMAL, FW_BOLD}) {
        if (StartupWorkStopping()) return;
        LOGFONTA lf = gdi::DialogLogFont(face, 8, weight, false);
        lf.lfHeight = -lf.lfHeight;
        const gdi::Font measured(lf);
      }
    }
  });
}

void WarmFontsAsMade() { gdi::StartWarmingFonts(std::chrono::seconds(5)); }

void StopWarmingFonts() { gdi::StopWarmingFonts(); }

void InstallGdi() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetPaintHooks(PaintHooks{&gdi::BeginPaintHook, &gdi::EndPaintHook, &gdi::EraseHook});
    SetSysColorHooks(SysColorHooks{[](int i) -> DWORD { return gdi::SysColor(i); },
                                   [](int i) { return gdi::SysColorBrush(i); }});
    SetDialogFontMetrics(&gdi::MeasureDialogFont);
    SetDialogFontFactory([](std::string_view face, int pointSize, int weight, bool italic) {
      const LOGFONTA lf = gdi::DialogLogFont(face, pointSize, weight, italic);
      return CreateFontIndirectA(&lf);
    });
  });
}

}  // namespace plat
