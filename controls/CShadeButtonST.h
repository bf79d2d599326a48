// An owner-drawn button with pre-rendered shaded faces: the host sizes the button, builds the
// faces once (BuildShadeBitmaps), and painting then copies the normal, hover or selected face.
#pragma once

#include "controls/CButtonST.h"
#include "platform/kits/CCeXDib.h"

class CShadeButtonST : public CButtonST {
  DECLARE_DYNAMIC(CShadeButtonST)

 public:
  enum {
    SHS_NOISE = 0,
    SHS_DIAGSHADE = 1,
    SHS_HSHADE = 2,
    SHS_VSHADE = 3,
    SHS_HBUMP = 4,
    SHS_VBUMP = 5,
    SHS_SOFTBUMP = 6,
    SHS_HARDBUMP = 7,
    SHS_METAL = 8,
  };

  CShadeButtonST();
  ~CShadeButtonST() override;

  // Builds the three faces for the button's current window size.
  void BuildShadeBitmaps(UINT effect, BYTE granularity = 8, BYTE highlight = 10, BYTE coloring = 0,
                         COLORREF color = 0, COLORREF hoverColor = 0, COLORREF selectedColor = 0);

  const CCeXDib& NormalFace() const { return m_dNormal; }
  const CCeXDib& HoverFace() const { return m_dHover; }
  const CCeXDib& SelectedFace() const { return m_dSelected; }

  // Faces of a given size, without a window (what BuildShadeBitmaps does for its own size).
  static void BuildFaces(int width, int height, UINT effect, BYTE granularity, BYTE highlight,
                         BYTE coloring, COLORREF color, COLORREF hoverColor, COLORREF selectedColor,
                         CCeXDib* normal, CCeXDib* hover, CCeXDib* selected);

 protected:
  DWORD PaintBackground(CDC* dc, CRect* rect) override;
  DWORD PaintBorder(CDC* dc, CRect* rect) override;

 private:
  CCeXDib m_dNormal;
  CCeXDib m_dHover;
  CCeXDib m_dSelected;
};
