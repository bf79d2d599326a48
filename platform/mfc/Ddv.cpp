// DDV: validation after a DDX call for the same control.
#include <cstdio>

#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/DataExchange.h"

namespace {
// Checks values against limits during a dialog's data exchange. The range functions go through
// CheckRange, which formats both limits and hands them to FailRange, while the length check builds
// its own prompt. When saving, a bad value shows a message box and then ends in pDX->Fail(), which
// must not return. When loading, ranges are not enforced and the length limit is sent to the
// control instead.
[[noreturn]] void FailRange(CDataExchange* pDX, UINT nIDPrompt, const char* lo, const char* hi) {
  const CString prompt = AfxFormatText(AfxPromptText(nIDPrompt), lo, hi);
  AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
  pDX->Fail();
}

// T is both compared and passed to snprintf, so format must match T. Both limits are inclusive.
template <class T>
void CheckRange(CDataExchange* pDX, T value, T minVal, T maxVal, const char* format,
                UINT nIDPrompt) {
  // Out-of-range data being loaded is the program's own; only the user's input fails.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  char lo[64];
  char hi[64];
  std::snprintf(lo, sizeof lo, format, minVal);
  std::snprintf(hi, sizeof hi, format, maxVal);
  FailRange(pDX, nIDPrompt, lo, hi);
}
}  // namespace

// Loading reads the last-control fields of pDX, so this call has to follow the DDX call of the
// control it limits.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() <= nChars) return;
    char count[16];
    std::snprintf(count, sizeof count, "%d", nChars);
    const CString prompt = AfxFormatText(AfxPromptText(AFX_IDP_PARSE_STRING_SIZE), count);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    // Control does not come back from Fail(); otherwise saving would run on into the loading step
    // below.
    pDX->Fail();
  }
  if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
    HWND hWndLast = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    // One of the two is understood: edits take EM_LIMITTEXT, combo boxes CB_LIMITTEXT.
    ::SendMessage(hWndLast, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    ::SendMessage(hWndLast, CB_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%d", AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%ld", AFX_IDP_PARSE_INT_RANGE);
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}
// T is forced to unsigned so that the widened bytes match %u.
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  CheckRange<unsigned>(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}
// %g keeps six significant digits, so a limit of 1234567 reads 1.23457e+06 in the prompt; the
// comparison still uses the full value.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, "%g", AFX_IDP_PARSE_REAL_RANGE);
}
