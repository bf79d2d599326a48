// DDX_Text: edit text <-> strings and numbers. A number that does not parse (or does not fit
// the member) shows the framework's prompt and fails the exchange.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/mfc/AfxGlobals.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/DataExchange.h"

namespace {

// Converts between edit text and typed variables, and supplies the prompt texts shown when input
// is refused. The DDX_Text overloads for numbers only choose limits, digits and prompt;
// ExchangeInteger and ExchangeReal do the work. Saving reads the window text, parses it strictly
// and assigns only on success, while a failure goes through FailWith and does not return. Loading
// formats the value and writes it with AfxSetWindowText, which leaves an unchanged control alone.
struct PromptText {
  UINT id;
  const char* text;
};
// The framework's own prompts, used when the program's string table has none.
constexpr PromptText kPrompts[] = {
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
};

CString WindowTextOf(HWND hWnd) {
  const int nLen = ::GetWindowTextLength(hWnd);
  std::string buffer(static_cast<size_t>(nLen < 0 ? 0 : nLen) + 1, '\0');
  const int nGot = ::GetWindowText(hWnd, buffer.data(), static_cast<int>(buffer.size()));
  return CString(buffer.data(), nGot < 0 ? 0 : nGot);
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// Whole text is one integer with optional blanks around it.
bool ParseInteger(const CString& text, bool isSigned, long long minVal, long long maxVal,
                  long long& out) {
  const char* p = SkipBlanks(text.GetString());
  // strtoull accepts a minus sign and wraps the result: "-18446744073709551615" would come out as
  // 1.
  if (!isSigned && *p == '-') return false;
  // strtoll and strtoull set errno on overflow but do not clear it, so an old ERANGE would reject
  // good input.
  errno = 0;
  char* end = nullptr;
  long long v = 0;
  if (isSigned) {
    v = std::strtoll(p, &end, 10);
  } else {
    const unsigned long long u = std::strtoull(p, &end, 10);
    // Checked before the cast because v is signed and could not hold the number.
    if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
    v = static_cast<long long>(u);
  }
  // end == p means no digits were read, which also covers empty text.
  if (end == p || errno == ERANGE) return false;
  // Only blanks may follow the number: "12 " passes, "12a" and "1 2" do not.
  if (*SkipBlanks(end) != '\0') return false;
  // The check is made in long long, before the caller narrows: "300" for a BYTE fails here instead
  // of becoming 44.
  if (v < minVal || v > maxVal) return false;
  out = v;
  return true;
}

// Follows the same steps as ParseInteger, without a range of its own; "1e400" is refused through
// ERANGE. out is written only on success.
bool ParseReal(const CString& text, double& out) {
  const char* p = SkipBlanks(text.GetString());
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(p, &end);
  if (end == p || errno == ERANGE) return false;
  if (*SkipBlanks(end) != '\0') return false;
  out = v;
  return true;
}

// Callers rely on this not returning: they use the parsed value right after it.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt) {
  AfxMessageBox(AfxPromptText(nIDPrompt), MB_ICONEXCLAMATION, nIDPrompt);
  pDX->Fail();
}

// minVal and maxVal must fit T, since they are what keeps the cast to T from losing bits.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long long minVal,
                     long long maxVal, UINT nIDPrompt) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseInteger(WindowTextOf(hWndCtrl), isSigned, minVal, maxVal, v)) FailWith(pDX, nIDPrompt);
    value = static_cast<T>(v);
  } else {
    // The longest 64-bit number takes 20 characters, sign included, plus the terminator.
    char text[32];
    if (isSigned) {
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    } else {
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
    }
    AfxSetWindowText(hWndCtrl, text);
  }
}

// nDigits is the precision T can hold. A float 0.1 widened to double is about 0.100000001; six
// digits print it as "0.1".
template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int nDigits) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(WindowTextOf(hWndCtrl), v)) FailWith(pDX, AFX_IDP_PARSE_REAL);
    value = static_cast<T>(v);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", nDigits, static_cast<double>(value));
    AfxSetWindowText(hWndCtrl, text);
  }
}

}  // namespace

// The program's string table goes first, so a program can replace or translate a prompt; an empty
// entry there counts as missing.
CString AfxPromptText(UINT nIDPrompt) {
  CString text;
  if (text.LoadString(nIDPrompt) && !text.IsEmpty()) return text;
  for (const PromptText& p : kPrompts) {
    if (p.id == nIDPrompt) return CString(p.text);
  }
  return text;
}

// A null lpszNew compares as empty text, so a control that is already empty is not touched.
void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew) {
  if (WindowTextOf(hWndCtrl) != (lpszNew != nullptr ? lpszNew : "")) {
    ::SetWindowText(hWndCtrl, lpszNew);
  }
}

// Strings are taken as they are, blanks included; a length limit needs DDV_MaxChars after this
// call.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (hWndCtrl == nullptr) return;
  if (pDX->m_bSaveAndValidate) {
    value = WindowTextOf(hWndCtrl);
  } else {
    AfxSetWindowText(hWndCtrl, value);
  }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  ExchangeInteger(pDX, nIDC, value, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}
// The platform's long is 32 bits: the program's longs hold what its DWORD/LONG fields hold.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  ExchangeInteger(pDX, nIDC, value, true, INT32_MIN, INT32_MAX, AFX_IDP_PARSE_INT);
}
// The limit is UINT32_MAX even where unsigned long is wider, in step with the signed overload
// above.
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) {
  ExchangeInteger(pDX, nIDC, value, false, 0, UINT32_MAX, AFX_IDP_PARSE_UINT);
}
// "40000" is refused with the integer prompt rather than wrapping to -25536.
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  ExchangeInteger(pDX, nIDC, value, true, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) {
  ExchangeInteger(pDX, nIDC, value, false, 0, 255, AFX_IDP_PARSE_BYTE);
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeReal(pDX, nIDC, value, DBL_DIG);
}
void DDX_Text(CDataExchange* pDX, int nIDC, float& value) {
  ExchangeReal(pDX, nIDC, value, FLT_DIG);
}
