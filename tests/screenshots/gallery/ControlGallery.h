// A test window carrying every owner-drawn control of the program in each of its states, laid
// out in labelled rows, for screenshots and for the paint benchmark.
#pragma once

#include <memory>
#include <vector>

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CDunelStaticHistogram.h"
#include "controls/CInfoWnd.h"
#include "controls/CLinkSlider.h"
#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSiteListCtrl.h"
#include "controls/CSmartEdit.h"
#include "controls/CXPStyleButton.h"
#include "platform/Platform.h"

namespace shots {

// How one button is shown: the owner-draw state bits it is painted with, and the pointer.
struct ButtonLook {
  const char* name;
  UINT itemState;  // ODS_SELECTED, ODS_FOCUS, ODS_DISABLED
  bool hover;
  bool checked;
  bool selectedTab;
};

class ControlGallery {
 public:
  ControlGallery();
  ~ControlGallery();
  ControlGallery(const ControlGallery&) = delete;
  ControlGallery& operator=(const ControlGallery&) = delete;

  // The window and every control; FALSE when a window cannot be created.
  BOOL Create();
  // Paints every control, then repaints each button in its look (hover and pressed cannot be
  // reached without a pointer, so they are drawn as the button draws them on those states).
  void PaintAll();
  HWND hwnd() const { return m_host.m_hWnd; }
  // Top-level windows shown over the gallery (the hint window, the open combo's list).
  std::vector<HWND> Popups() const;

  // Rectangles in the gallery's window coordinates, for checks on the capture.
  struct Cell {
    CButtonST* button;
    ButtonLook look;
  };
  const std::vector<Cell>& Cells() const { return m_cells; }
  CRect WindowRectOf(HWND child) const;
  HWND OpenList() const;
  CComboBoxSuper& Combo() { return m_comboOpen; }

 private:
  CButtonST* AddButton(std::unique_ptr<CButtonST> button, const char* caption, DWORD style, CRect r,
                       const ButtonLook& look);
  void Label(const char* text, int x, int y, int w = 160);
  void BuildButtons(int& y);
  void BuildShaded(int& y);
  void BuildInputs(int& y);
  void BuildIndicators(int& y);
  void PaintOpenList();

  CWnd m_host;
  CFont m_font;
  std::vector<std::unique_ptr<CWnd>> m_owned;
  std::vector<Cell> m_cells;
  CComboBoxSuper m_comboClosed;
  CComboBoxSuper m_comboOpen;
  CSmartEdit m_edit;
  CInfoWnd m_hint;
  CSeparator m_separator;
  CDunelStaticHistogram m_histogram;
  CSiteListCtrl m_siteList;
  UINT m_nextId = 2000;
};

}  // namespace shots
