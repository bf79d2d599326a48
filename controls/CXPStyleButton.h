// An owner-drawn button whose face is the visual style's push button when the application
// is themed, and the plain owner-drawn face otherwise.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CThemeHelper.h"

class CXPStyleButton : public CButtonST {
  DECLARE_DYNAMIC(CXPStyleButton)

 public:
  void SetThemeHelper(CThemeHelper* helper) { m_pTheme = helper; }
  DWORD DrawThemedBackground(CDC* dc, CRect* rect);
  DWORD DrawThemedBorder(CDC* dc, CRect* rect);

 protected:
  DWORD PaintBackground(CDC* dc, CRect* rect) override { return DrawThemedBackground(dc, rect); }
  DWORD PaintBorder(CDC* dc, CRect* rect) override { return DrawThemedBorder(dc, rect); }

 private:
  bool Themed() const { return m_pTheme != nullptr && m_pTheme->IsAppThemed(); }

  CThemeHelper* m_pTheme = nullptr;
};
