// The framework's narrow-character string: a value type with the framework's members and
// their edge-case behaviour (out-of-range positions are clamped, not trapped; ReleaseBuffer
// re-measures; Format speaks the platform's printf dialect).
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A MAKEINTRESOURCE value loads that string from the string table, as the framework does.
  CString(LPCSTR psz);  // NOLINT(google-explicit-constructor): the framework converts implicitly
  CString(LPCSTR pch, int nLength);
  CString(LPCWSTR psz);  // NOLINT: narrowed character by character, '?' where it does not fit
  CString(const unsigned char* psz);  // NOLINT
  explicit CString(char ch, int nRepeat = 1);
  explicit CString(std::string_view text);

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCSTR psz);
  CString& operator=(char ch);
  CString& operator=(LPCWSTR psz);

  // Length and access
  int GetLength() const { return static_cast<int>(m_str.size()); }
  BOOL IsEmpty() const { return m_str.empty() ? TRUE : FALSE; }
  void Empty() { m_str.clear(); }
  char GetAt(int nIndex) const;
  void SetAt(int nIndex, char ch);
  char operator[](int nIndex) const { return GetAt(nIndex); }
  operator LPCTSTR() const { return m_str.c_str(); }  // NOLINT(google-explicit-constructor)
  LPCTSTR GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  // Direct buffer access. The buffer holds at least nMinBufLength characters plus the
  // terminator; ReleaseBuffer(-1) takes the length up to the first NUL.
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int nMinBufLength);
  LPTSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
  void Preallocate(int nLength);
  void FreeExtra() { m_str.shrink_to_fit(); }

  // Formatting in the platform's printf dialect (see Format.cpp for the translation).
  void Format(LPCTSTR pszFormat, ...);
  void FormatV(LPCTSTR pszFormat, va_list args);
  void AppendFormat(LPCTSTR pszFormat, ...);
  void AppendFormatV(LPCTSTR pszFormat, va_list args);
  BOOL LoadString(UINT nID);

  // Concatenation
  CString& operator+=(const CString& s);
  CString& operator+=(LPCSTR psz);
  CString& operator+=(char ch);
  void Append(LPCSTR psz);
  void Append(LPCSTR psz, int nLength);
  void Append(const CString& s) { m_str += s.m_str; }
  void AppendChar(char ch) { m_str += ch; }
  void SetString(LPCSTR psz);
  void SetString(LPCSTR psz, int nLength);

  // Comparison: byte order (as unsigned char), like strcmp
  int Compare(LPCTSTR psz) const;
  int CompareNoCase(LPCTSTR psz) const;
  int Collate(LPCTSTR psz) const;
  int CollateNoCase(LPCTSTR psz) const;

  // Searching
  int Find(char ch, int iStart = 0) const;
  int Find(LPCTSTR pszSub, int iStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCTSTR pszCharSet) const;

  // Extraction
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString Mid(int iFirst) const;
  CString Mid(int iFirst, int nCount) const;
  CString SpanIncluding(LPCTSTR pszCharSet) const;
  CString SpanExcluding(LPCTSTR pszCharSet) const;
  CString Tokenize(LPCTSTR pszTokens, int& iStart) const;

  // Modification
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char chTarget);
  CString& Trim(LPCTSTR pszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCTSTR pszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCTSTR pszTargets);
  int Replace(char chOld, char chNew);
  int Replace(LPCTSTR pszOld, LPCTSTR pszNew);
  int Remove(char chRemove);
  int Insert(int iIndex, char ch);
  int Insert(int iIndex, LPCTSTR psz);
  int Delete(int iIndex, int nCount = 1);

 private:
  std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCSTR b);
CString operator+(LPCSTR a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCSTR b);
bool operator==(LPCSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCSTR b);
bool operator!=(LPCSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCSTR b);
bool operator<(LPCSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);
