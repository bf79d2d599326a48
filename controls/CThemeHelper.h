// Calls into the visual-styles library when the system has it; every call answers a fixed
// value when the library or the function is missing.
#pragma once

#include "platform/Platform.h"


class CThemeHelper {
 public:
  CThemeHelper();
  ~CThemeHelper();
  CThemeHelper(const CThemeHelper&) = delete;
  CThemeHelper& operator=(const CThemeHelper&) = delete;

  BOOL IsLoaded() const { return m_hThemeDll != nullptr; }
  HTHEME OpenThemeData(HWND hwnd, LPCWSTR classList);
  HRESULT CloseThemeData(HTHEME theme);
  HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
  HRESULT DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                        DWORD flags2, const RECT* rect);
  HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT* bounds,
                                        RECT* content);
  HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge, UINT flags,
                        RECT* content);
  HRESULT DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect, HIMAGELIST images,
                        int image);
  BOOL IsAppThemed();
  BOOL IsThemeActive();

 private:
  FARPROC Find(LPCSTR name) const;
  // The library's function by name as the type it has (null when missing). The address goes
  // through the generic function type, which converts to any other without a warning.
  template <typename Fn>
  Fn FindAs(LPCSTR name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(Find(name)));
  }

  HMODULE m_hThemeDll = nullptr;
};
