/*
 * Resolves visual-style functions at run time, so the program also starts where the library is
 * absent. The constructor loads the library once and the destructor releases it. In between, each
 * wrapper looks its function up by name through FindAs, casts it to the matching signature and
 * forwards its arguments unchanged. No function pointer is cached, so none outlives the loaded
 * module.
 */
#include "controls/CThemeHelper.h"

CThemeHelper::CThemeHelper() : m_hThemeDll(::LoadLibraryA("UxTheme.dll")) {}

CThemeHelper::~CThemeHelper() {
  if (m_hThemeDll) ::FreeLibrary(m_hThemeDll);
}

FARPROC CThemeHelper::Find(LPCSTR name) const {
  // A failed load leaves the module handle null, so a missing library and a missing export give
  // the same null result.
  return m_hThemeDll ? ::GetProcAddress(m_hThemeDll, name) : nullptr;
}

HTHEME CThemeHelper::OpenThemeData(HWND hwnd, LPCWSTR classList) {
  using Fn = HTHEME (*)(HWND, LPCWSTR);
  auto fn = FindAs<Fn>("OpenThemeData");
  // Null can also come from the library itself when no theme data matches the class list, so
  // callers must test the handle either way.
  return fn ? fn(hwnd, classList) : nullptr;
}

HRESULT CThemeHelper::CloseThemeData(HTHEME theme) {
  using Fn = HRESULT (*)(HTHEME);
  auto fn = FindAs<Fn>("CloseThemeData");
  return fn ? fn(theme) : E_FAIL;
}

HRESULT CThemeHelper::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                          const RECT* clip) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
  auto fn = FindAs<Fn>("DrawThemeBackground");
  // E_FAIL makes an absent function look like a failed draw, so a caller testing the HRESULT needs
  // no separate check for the library.
  return fn ? fn(theme, dc, part, state, rect, clip) : E_FAIL;
}

HRESULT CThemeHelper::DrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count,
                                    DWORD flags, DWORD flags2, const RECT* rect) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
  auto fn = FindAs<Fn>("DrawThemeText");
  return fn ? fn(theme, dc, part, state, text, count, flags, flags2, rect) : E_FAIL;
}

HRESULT CThemeHelper::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state,
                                                    const RECT* bounds, RECT* content) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
  auto fn = FindAs<Fn>("GetThemeBackgroundContentRect");
  return fn ? fn(theme, dc, part, state, bounds, content) : E_FAIL;
}

HRESULT CThemeHelper::DrawThemeEdge(HTHEME theme, HDC dc, int part, int state, const RECT* rect, UINT edge,
                                    UINT flags, RECT* content) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, UINT, UINT, RECT*);
  auto fn = FindAs<Fn>("DrawThemeEdge");
  return fn ? fn(theme, dc, part, state, rect, edge, flags, content) : E_FAIL;
}

HRESULT CThemeHelper::DrawThemeIcon(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                    HIMAGELIST images, int image) {
  using Fn = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int);
  auto fn = FindAs<Fn>("DrawThemeIcon");
  return fn ? fn(theme, dc, part, state, rect, images, image) : E_FAIL;
}

BOOL CThemeHelper::IsAppThemed() {
  using Fn = BOOL (*)();
  auto fn = FindAs<Fn>("IsAppThemed");
  // FALSE without the library sends callers such as CXPStyleButton to their unthemed painting.
  return fn ? fn() : FALSE;
}

BOOL CThemeHelper::IsThemeActive() {
  using Fn = BOOL (*)();
  auto fn = FindAs<Fn>("IsThemeActive");
  return fn ? fn() : FALSE;
}
