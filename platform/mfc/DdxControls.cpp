// DDX for buttons, combo boxes, list boxes and sliders, and DDX_Control.
#include <string>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/ControlMessages.h"
#include "platform/mfc/DataExchange.h"

namespace {
// Moves state between dialog controls and the variables bound to them. Each exchange function asks
// pDX for the control's window, gives up quietly when there is none, and lets m_bSaveAndValidate
// choose the direction: set reads the control into the variable, clear writes the variable to the
// control. DDX_Control differs in that it attaches a window object and ignores the direction.
// Combo box text is read through ComboText, which tries the window text first and falls back to
// the selected list item.
CString TextOf(HWND hWnd) {
  const int nLen = ::GetWindowTextLength(hWnd);
  // The extra byte is for the terminator; a failed length counts as 0, so the buffer holds at
  // least one byte.
  std::string buffer(static_cast<size_t>(nLen < 0 ? 0 : nLen) + 1, '\0');
  const int nGot = ::GetWindowText(hWnd, buffer.data(), static_cast<int>(buffer.size()));
  return CString(buffer.data(), nGot < 0 ? 0 : nGot);
}

// lenMsg and textMsg must be the matching CB_ or LB_ pair. The text message carries no buffer
// size, so the length has to be asked first.
CString ItemText(HWND hWnd, UINT lenMsg, UINT textMsg, int index) {
  const auto nLen = static_cast<int>(::SendMessage(hWnd, lenMsg, static_cast<WPARAM>(index), 0));
  if (nLen < 0) return CString();
  std::string buffer(static_cast<size_t>(nLen) + 1, '\0');
  const auto nGot = static_cast<int>(::SendMessage(hWnd, textMsg, static_cast<WPARAM>(index),
                                                   reinterpret_cast<LPARAM>(buffer.data())));
  // Clamped to 0..nLen so that an error code or a larger count cannot reach outside the copied
  // text.
  return CString(buffer.data(), nGot < 0 ? 0 : (nGot > nLen ? nLen : nGot));
}

// A combo box's current text: the edit's, or for a drop-down list the selected item's.
CString ComboText(HWND hWndCtrl) {
  CString text = TextOf(hWndCtrl);
  if (!text.IsEmpty()) return text;
  const auto nIndex = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
  if (nIndex == CB_ERR) return text;
  return ItemText(hWndCtrl, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
}  // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // DoDataExchange runs for loading and saving alike, so an object that already has a window is
  // left alone instead of being subclassed again.
  if (rControl.m_hWnd != nullptr) return;
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  rControl.SubclassWindow(hWndCtrl);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
  } else {
    // value is a reference, so the caller's variable is corrected too: 5 becomes 0 there as well
    // as in the control.
    if (value < 0 || value > 2) value = 0;  // not a check state
    ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  // Stays -1 when no button is checked.
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from the first button to the next control with WS_GROUP.
  int iButton = 0;
  // The test comes last because the first button normally carries WS_GROUP itself and would end
  // the loop at once.
  do {
    // Other controls inside the group take no index: radio, static, radio gives the two buttons 0
    // and 1.
    if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        // The first checked button wins. When loading, a value that matches no index, such as -1,
        // unchecks the whole group.
        if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0 && value == -1) value = iButton;
      } else {
        ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++iButton;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl != nullptr && (::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP) == 0);
}

// No selection is -1 both ways: CB_GETCURSEL returns CB_ERR (-1), and setting -1 clears the
// selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
  } else {
    ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// CB_SELECTSTRING matches by prefix and ignores case, so "Red" may select "Redwood". Use
// DDX_CBStringExact where that matters.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = ComboText(hWndCtrl);
  } else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    AfxSetWindowText(hWndCtrl, value);  // a drop-down list ignores it
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = ComboText(hWndCtrl);
    return;
  }
  // The search only finds the index and selects nothing, hence the separate CB_SETCURSEL below.
  const auto i = static_cast<int>(::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT,
                                                static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(value.GetString())));
  if (i < 0) {
    AfxSetWindowText(hWndCtrl, value);
  } else {
    ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
  } else {
    ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// Loading selects by prefix, as in DDX_CBString, but has no fallback: without a match the
// selection stays as it was. Saving without a selection gives an empty string.
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    const auto nIndex = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
    value = nIndex == LB_ERR ? CString() : ItemText(hWndCtrl, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
  } else {
    ::SendMessage(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(value.GetString()));
  }
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessage(hWndCtrl, TBM_GETPOS, 0, 0));
  } else {
    ::SendMessage(hWndCtrl, TBM_SETPOS, TRUE, value);
  }
}
