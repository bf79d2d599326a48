// CString's Format family: the platform's dialect, translated once, then the host's vsnprintf.
#include <cstdio>
#include <vector>

#include "platform/afxcore/CString.h"
#include "platform/afxcore/PrintfDialect.h"

namespace {

// Formats into a fresh buffer, so an argument that is the target string itself is read
// before the target changes.
std::string FormatToString(LPCTSTR pszFormat, va_list args) {
  std::string format = afx::TranslatePrintfFormat(pszFormat);
  va_list measure;
  va_copy(measure, args);
  int needed = std::vsnprintf(nullptr, 0, format.c_str(), measure);
  va_end(measure);
  if (needed <= 0) return {};  // nothing to add, or a conversion the host could not make
  std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format.c_str(), args);
  return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

}  // namespace

void CString::Format(LPCTSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  FormatV(pszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCTSTR pszFormat, va_list args) { m_str = FormatToString(pszFormat, args); }

void CString::AppendFormat(LPCTSTR pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  AppendFormatV(pszFormat, args);
  va_end(args);
}

void CString::AppendFormatV(LPCTSTR pszFormat, va_list args) {
  m_str += FormatToString(pszFormat, args);
}
