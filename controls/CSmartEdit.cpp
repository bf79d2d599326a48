/*
 * Filters typed characters against a mask and keeps a number in step with a slider. WindowProc
 * drops a refused WM_CHAR before the edit sees it, and on WM_KILLFOCUS it passes the text to the
 * slider, clamped to the range. LinkSlider comes before SetNumberRange, which pushes the range and
 * step sizes to the slider linked at that moment. Without a slider, leaving the edit checks
 * nothing.
 */
#include "controls/CSmartEdit.h"

#include <cctype>
#include <cstdlib>

#include "controls/CLinkSlider.h"

IMPLEMENT_DYNAMIC(CSmartEdit, CEdit)

CSmartEdit::CSmartEdit() : m_pInfo(std::make_unique<CInfoWnd>(kHintColor)) {}

CSmartEdit::~CSmartEdit() {
  // Detaches the slider while its object still exists, as the trackbar window may outlive this
  // edit. A slider found by LinkSlider belongs to someone else and is left alone.
  if (m_pOwnedSlider && m_pOwnedSlider->m_hWnd) m_pOwnedSlider->UnsubclassWindow();
}

WORD CSmartEdit::SetAcceptMask(WORD mask) {
  m_wAccept = mask;
  return mask;
}

BOOL CSmartEdit::SubclassWithMask(UINT id, CWnd* parent, WORD mask) {
  SetAcceptMask(mask);
  return SubclassDlgItem(id, parent);
}

WORD CSmartEdit::ClassOf(char ch) {
  // The character functions take only unsigned char values or EOF, so a negative char must be
  // converted first.
  const unsigned char c = static_cast<unsigned char>(ch);
  // Every bit is set so that Backspace and other control keys pass under any nonzero mask.
  if (c < 32) return 0xFFFF;
  if (std::isdigit(c)) return SES_NUMBERS | SES_FLOATINGPT | SES_SIGNED | SES_HEXADECIMAL;
  if (std::isalpha(c)) {
    const int upper = std::toupper(c);
    if (upper == 'E') return SES_LETTERS | SES_FLOATINGPT | SES_HEXADECIMAL;
    if (upper >= 'A' && upper <= 'F') return SES_LETTERS | SES_HEXADECIMAL;
    return SES_LETTERS;
  }
  if (ch == '-') return SES_FLOATINGPT | SES_SIGNED;
  if (ch == '.') return SES_FLOATINGPT;
  if (ch == '_') return SES_OTHERCHARS | SES_UNDERSCORE;
  return SES_OTHERCHARS;
}

void CSmartEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  if (m_pInfo && m_pInfo->m_hWnd == nullptr) m_pInfo->Create(GetParent());
}

void CSmartEdit::OnInvalidChar() { ::MessageBeep(0xFFFFFFFFu); }

void CSmartEdit::LinkSlider(CWnd* parent, UINT sliderId) {
  if (parent == nullptr) return;
  HWND hwnd = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(sliderId));
  if (hwnd == nullptr) return;
  // The permanent map yields only objects attached by the program, never a temporary wrapper, so
  // the cast finds a real CLinkSlider or nothing.
  CLinkSlider* slider = dynamic_cast<CLinkSlider*>(CWnd::FromHandlePermanent(hwnd));
  if (slider == nullptr) {
    // The sibling is still a plain trackbar: make it a linked slider of our own.
    m_pOwnedSlider = std::make_unique<CLinkSlider>();
    if (!m_pOwnedSlider->SubclassWindow(hwnd)) {
      m_pOwnedSlider.reset();
      return;
    }
    slider = m_pOwnedSlider.get();
  }
  m_pSlider = slider;
  slider->LinkEdit(this);
}

BOOL CSmartEdit::SetNumberRange(int minimum, int maximum, int lineSize, int pageSize) {
  m_nMin = minimum;
  m_nMax = maximum;
  SyncSlider(lineSize, pageSize);
  // A minimum of -5 gives mask 0x11; '-' has class 0x14 and passes through the shared 0x10. With
  // minimum 0 it is refused.
  SetAcceptMask(minimum < 0 ? (SES_NUMBERS | SES_SIGNED) : SES_NUMBERS);
  return TRUE;
}

BOOL CSmartEdit::SetNumber(int value) {
  if (value < m_nMin || value > m_nMax) return FALSE;
  CString text;
  text.Format("%d", value);
  SetWindowText(text);
  return TRUE;
}

BOOL CSmartEdit::SyncSlider(int lineSize, int pageSize) {
  if (m_pSlider == nullptr) return FALSE;
  m_pSlider->LinkEdit(this);
  m_pSlider->SetRangeValues(m_nMin, m_nMax);
  m_pSlider->SetLineSize(lineSize);
  m_pSlider->SetPageSize(pageSize);
  return TRUE;
}

BOOL CSmartEdit::SetValueText(int value) {
  if (value == m_nLastValue) return FALSE;
  m_nLastValue = value;
  CString text;
  text.Format("%d", value);
  SetWindowText(text);
  return TRUE;
}

void CSmartEdit::OnLeave() {
  if (m_pSlider == nullptr) return;
  CString text;
  GetWindowText(text);
  int value = std::atoi(text.GetString());
  m_nLastValue = value;
  bool clamped = false;
  if (value < m_nMin) {
    value = m_nMin;
    clamped = true;
  } else if (value > m_nMax) {
    value = m_nMax;
    clamped = true;
  }
  if (clamped) OnInvalidChar();
  m_pSlider->SetPosFromValue(value);
  if (clamped) {
    // Forgetting the last value stops SetValueText from skipping the write. With range 0 to 100
    // and text "250", the slider gets 100 and the edit is rewritten as "100".
    m_nLastValue = kNoValue;
    SetValueText(value);
  }
}

LRESULT CSmartEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      if (!Accepts(static_cast<char>(wParam))) {
        OnInvalidChar();
        return 0;
      }
      break;
    case WM_KILLFOCUS: {
      // The edit finishes its own focus handling first; its result is kept because OnLeave may
      // rewrite the text.
      const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
      OnLeave();
      return r;
    }
    case WM_DESTROY:
      if (m_pInfo && m_pInfo->m_hWnd) m_pInfo->DestroyWindow();
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
