/*
 * Implements the framework's string over one std::string, m_str. Searches and comparisons go
 * through c_str() and the C string functions, so they end at the first NUL, while extraction,
 * trimming and replacement work on the whole stored text. Null pointers are mostly taken as empty
 * text, and positions out of range are clamped, ignored or answered with -1 or an empty result.
 * Code that writes through GetBuffer must call ReleaseBuffer afterwards to bring the stored length
 * back in line with the text.
 */
#include "platform/afxcore/CString.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/kernel/CodePage.h"
#include "platform/res/ResourceModel.h"

namespace {

// The cast matters for bytes above 0x7F: where char is signed they would reach the C function as
// negative values, for which its behaviour is undefined.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
char ToLower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
char ToUpper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// A null set or string is treated as empty, where the framework would fault.
const char* OrEmpty(const char* p) { return p != nullptr ? p : ""; }

// The C comparison functions promise only the sign of their result; this narrows it to -1, 0 or 1.
int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

CString::CString(LPCSTR psz) {
  if (psz == nullptr) return;
  // A pointer value that fits in 16 bits is a string resource number, not an address, so this test
  // must come before anything reads through psz.
  if (IS_INTRESOURCE(psz)) {
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    return;
  }
  m_str = psz;
}

CString::CString(LPCSTR pch, int nLength) {
  // Copies exactly nLength bytes, embedded NULs included, so all of them must be readable.
  if (pch != nullptr && nLength > 0) m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(LPCWSTR psz) { *this = psz; }

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(char ch, int nRepeat) {
  if (nRepeat > 0) m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(std::string_view text) : m_str(text) {}

CString& CString::operator=(LPCSTR psz) {
  if (psz == nullptr) {
    m_str.clear();
  } else if (IS_INTRESOURCE(psz)) {
    // LoadString leaves the text alone when the number is unknown; clearing first makes a missing
    // resource give an empty string instead of the old text.
    m_str.clear();
    LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
  } else {
    // psz may point into this string (s = s.GetString() + 3); assign copes with aliasing.
    m_str.assign(psz);
  }
  return *this;
}

CString& CString::operator=(char ch) {
  m_str.assign(1, ch);
  return *this;
}

CString& CString::operator=(LPCWSTR psz) {
  // The program is an ANSI build: a wide text becomes the ANSI code page's bytes.
  std::string out;
  if (psz != nullptr && *psz != L'\0') {
    // The first call only measures. With -1 as the source length the count includes the
    // terminating NUL, so L"abc" gives 4 when each character takes one byte; 0 means failure, and
    // the string then ends up empty.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    if (bytes > 1) {
      out.assign(static_cast<std::size_t>(bytes), '\0');
      WideCharToMultiByte(CP_ACP, 0, psz, -1, out.data(), bytes, nullptr, nullptr);
      // Drops the NUL that the conversion wrote, which must not count as text.
      out.resize(static_cast<std::size_t>(bytes) - 1);
    }
  }
  m_str = std::move(out);
  return *this;
}

char CString::GetAt(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetLength()) return '\0';
  return m_str[static_cast<std::size_t>(nIndex)];
}

void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= GetLength()) return;
  m_str[static_cast<std::size_t>(nIndex)] = ch;
}

LPTSTR CString::GetBuffer() { return m_str.data(); }

LPTSTR CString::GetBuffer(int nMinBufLength) {
  // The fill bytes become part of the stored string: "ab" with a minimum of 10 holds 10 bytes
  // until ReleaseBuffer cuts it back. A smaller minimum never shortens the text. The pointer is
  // good only until the string is next changed.
  if (nMinBufLength > GetLength()) m_str.resize(static_cast<std::size_t>(nMinBufLength), '\0');
  return m_str.data();
}

LPTSTR CString::GetBufferSetLength(int nNewLength) {
  // Sets the size exactly, so longer text is cut; a negative length counts as 0.
  m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)), '\0');
  return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
  // A negative length means the text ends at the first NUL in the buffer. If there is none, the
  // whole buffer is kept.
  if (nNewLength < 0) {
    std::size_t end = m_str.find('\0');
    if (end != std::string::npos) m_str.resize(end);
    return;
  }
  // A length beyond the buffer cannot have been written; keep what is there.
  if (static_cast<std::size_t>(nNewLength) <= m_str.size()) {
    m_str.resize(static_cast<std::size_t>(nNewLength));
  }
}

void CString::Preallocate(int nLength) {
  if (nLength > 0) m_str.reserve(static_cast<std::size_t>(nLength));
}

BOOL CString::LoadString(UINT nID) {
  const std::string* text = res::ResourceTable::get().findString(nID);
  // On a miss the current text stays as it was and only the return value tells.
  if (text == nullptr) return FALSE;
  m_str = *text;
  return TRUE;
}

CString& CString::operator+=(const CString& s) {
  // Appends all stored bytes, whereas the LPCSTR form stops at the first NUL.
  m_str += s.m_str;
  return *this;
}

CString& CString::operator+=(LPCSTR psz) {
  Append(psz);
  return *this;
}

CString& CString::operator+=(char ch) {
  m_str += ch;
  return *this;
}

void CString::Append(LPCSTR psz) {
  if (psz != nullptr) m_str.append(psz);
}

void CString::Append(LPCSTR psz, int nLength) {
  if (psz == nullptr || nLength <= 0) return;
  // nLength is an upper limit: Append("abc", 10) adds 3 bytes, and psz needs no terminator if
  // nLength bytes are readable.
  m_str.append(psz, strnlen(psz, static_cast<std::size_t>(nLength)));
}

void CString::SetString(LPCSTR psz) { *this = psz; }

void CString::SetString(LPCSTR psz, int nLength) {
  if (psz == nullptr || nLength <= 0) {
    m_str.clear();
  } else {
    // The temporary copy is taken first because psz may point into this string. Unlike Append,
    // this takes nLength bytes without stopping at a NUL.
    m_str.assign(std::string(psz, static_cast<std::size_t>(nLength)));
  }
}

int CString::Compare(LPCTSTR psz) const { return Sign(std::strcmp(m_str.c_str(), OrEmpty(psz))); }

int CString::CompareNoCase(LPCTSTR psz) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(OrEmpty(psz));
  for (;; ++a, ++b) {
    // Masking to 0xFF orders bytes above 0x7F as unsigned values. The shorter string sorts first:
    // "ab" against "abc" meets 0 against 'c' and returns -1.
    int ca = ToLower(static_cast<char>(*a)) & 0xFF;
    int cb = ToLower(static_cast<char>(*b)) & 0xFF;
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// The order depends on the C runtime's current collation locale, unlike Compare, which goes by
// byte values.
int CString::Collate(LPCTSTR psz) const { return Sign(std::strcoll(m_str.c_str(), OrEmpty(psz))); }

int CString::CollateNoCase(LPCTSTR psz) const {
  CString a(*this), b(psz);
  a.MakeLower();
  b.MakeLower();
  return a.Collate(b);
}

int CString::Find(char ch, int iStart) const {
  if (iStart < 0) iStart = 0;
  if (iStart >= GetLength()) return -1;
  // The string ends at its first NUL for the framework's C-string searches.
  const char* base = m_str.c_str();
  const char* hit = std::strchr(base + iStart, ch);
  // strchr also matches the terminator, so a search for NUL is turned into "not found".
  return (hit == nullptr || ch == '\0') ? -1 : static_cast<int>(hit - base);
}

int CString::Find(LPCTSTR pszSub, int iStart) const {
  if (pszSub == nullptr) return -1;
  if (iStart < 0) iStart = 0;
  // A start equal to the length is allowed, unlike in the character search; only an empty pszSub
  // can match there, so Find("", 3) in "abc" returns 3.
  if (iStart > GetLength()) return -1;
  const char* base = m_str.c_str();
  const char* hit = std::strstr(base + iStart, pszSub);
  return hit == nullptr ? -1 : static_cast<int>(hit - base);
}

int CString::ReverseFind(char ch) const {
  const char* base = m_str.c_str();
  const char* hit = std::strrchr(base, ch);
  return (hit == nullptr || ch == '\0') ? -1 : static_cast<int>(hit - base);
}

int CString::FindOneOf(LPCTSTR pszCharSet) const {
  const char* base = m_str.c_str();
  const char* hit = std::strpbrk(base, OrEmpty(pszCharSet));
  return hit == nullptr ? -1 : static_cast<int>(hit - base);
}

CString CString::Left(int nCount) const {
  nCount = std::clamp(nCount, 0, GetLength());
  return CString(std::string_view(m_str).substr(0, static_cast<std::size_t>(nCount)));
}

CString CString::Right(int nCount) const {
  nCount = std::clamp(nCount, 0, GetLength());
  return CString(std::string_view(m_str).substr(static_cast<std::size_t>(GetLength() - nCount)));
}

// A negative start still gives the whole string: Mid(-2) of "abcd" asks for 6 characters, and the
// two-argument form moves the start to 0 and cuts the count to 4.
CString CString::Mid(int iFirst) const { return Mid(iFirst, GetLength() - iFirst); }

CString CString::Mid(int iFirst, int nCount) const {
  if (iFirst < 0) iFirst = 0;
  if (nCount < 0) nCount = 0;
  if (iFirst > GetLength()) return CString();
  // Comparing with the remaining length avoids the sum iFirst + nCount, which could overflow for a
  // very large count.
  nCount = std::min(nCount, GetLength() - iFirst);
  return CString(std::string_view(m_str).substr(static_cast<std::size_t>(iFirst),
                                                static_cast<std::size_t>(nCount)));
}

CString CString::SpanIncluding(LPCTSTR pszCharSet) const {
  return Left(static_cast<int>(std::strspn(m_str.c_str(), OrEmpty(pszCharSet))));
}

CString CString::SpanExcluding(LPCTSTR pszCharSet) const {
  // A null set stops nothing, so the whole text up to its first NUL is returned; SpanIncluding
  // gives an empty string in that case.
  return Left(static_cast<int>(std::strcspn(m_str.c_str(), OrEmpty(pszCharSet))));
}

CString CString::Tokenize(LPCTSTR pszTokens, int& iStart) const {
  // iStart carries the scan from call to call, and -1 with an empty result marks the end. For
  // "a,,b" and ",", the first call returns "a" and sets iStart to 2, the second skips a comma,
  // returns "b" and sets it to 5, and the third sets -1.
  if (iStart < 0 || iStart >= GetLength()) {
    iStart = -1;
    return CString();
  }
  const char* place = m_str.c_str() + iStart;
  if (pszTokens == nullptr || *pszTokens == '\0') {
    // No delimiters: the rest is one token. Moving past the end makes the next call report
    // the end, so a caller's "until -1" loop terminates.
    iStart = GetLength() + 1;
    return CString(place);
  }
  int skip = static_cast<int>(std::strspn(place, pszTokens));
  // Only delimiters were left, so there is no further token; empty tokens are not reported.
  if (iStart + skip >= GetLength()) {
    iStart = -1;
    return CString();
  }
  int from = iStart + skip;
  int span = static_cast<int>(std::strcspn(m_str.c_str() + from, pszTokens));
  // Steps over the one delimiter that ended the token. After the last token this may lie one past
  // the length, which the check at the top accepts as the end.
  iStart = from + span + 1;
  return Mid(from, span);
}

CString& CString::MakeUpper() {
  // Works byte by byte under the C runtime's current locale.
  std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToUpper);
  return *this;
}

CString& CString::MakeLower() {
  std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToLower);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(m_str.begin(), m_str.end());
  return *this;
}

// The right end goes first, so that erasing at the left has fewer bytes to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char chTarget) { return TrimRight(chTarget).TrimLeft(chTarget); }
CString& CString::Trim(LPCTSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

CString& CString::TrimLeft() {
  auto it = std::find_if_not(m_str.begin(), m_str.end(), IsSpace);
  m_str.erase(m_str.begin(), it);
  return *this;
}

CString& CString::TrimLeft(char chTarget) {
  // If the string holds nothing but chTarget, the search returns npos, and erasing that many
  // characters empties it.
  m_str.erase(0, m_str.find_first_not_of(chTarget));
  return *this;
}

CString& CString::TrimLeft(LPCTSTR pszTargets) {
  if (pszTargets == nullptr || *pszTargets == '\0') return *this;
  m_str.erase(0, m_str.find_first_not_of(pszTargets));
  return *this;
}

CString& CString::TrimRight() {
  auto it = std::find_if_not(m_str.rbegin(), m_str.rend(), IsSpace);
  // base() of the reverse iterator points just past the last character to keep, which is where the
  // cut starts.
  m_str.erase(it.base(), m_str.end());
  return *this;
}

CString& CString::TrimRight(char chTarget) {
  std::size_t last = m_str.find_last_not_of(chTarget);
  m_str.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

CString& CString::TrimRight(LPCTSTR pszTargets) {
  if (pszTargets == nullptr || *pszTargets == '\0') return *this;
  std::size_t last = m_str.find_last_not_of(pszTargets);
  m_str.erase(last == std::string::npos ? 0 : last + 1);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  if (chOld == chNew) return 0;
  int count = 0;
  for (char& c : m_str) {
    if (c == chOld) {
      c = chNew;
      ++count;
    }
  }
  return count;
}

int CString::Replace(LPCTSTR pszOld, LPCTSTR pszNew) {
  // An empty search text would match at every position without moving pos forward, and the loop
  // below would not end.
  if (pszOld == nullptr || *pszOld == '\0') return 0;
  std::string_view from(pszOld);
  std::string_view to(OrEmpty(pszNew));
  std::string out;
  int count = 0;
  std::size_t pos = 0;
  for (;;) {
    // Searches the untouched original and builds the result apart, so inserted text is not
    // searched again: "a" to "aa" in "aba" gives "aabaa" and a count of 2. It also lets both
    // arguments point into this string.
    std::size_t hit = m_str.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(m_str, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
    ++count;
  }
  if (count == 0) return 0;
  out.append(m_str, pos, std::string::npos);
  m_str = std::move(out);
  return count;
}

int CString::Remove(char chRemove) {
  auto end = std::remove(m_str.begin(), m_str.end(), chRemove);
  // The count must be taken before the erase, which invalidates the iterator.
  int count = static_cast<int>(m_str.end() - end);
  m_str.erase(end, m_str.end());
  return count;
}

int CString::Insert(int iIndex, char ch) {
  // An index below 0 inserts at the front and one past the end appends.
  iIndex = std::clamp(iIndex, 0, GetLength());
  m_str.insert(static_cast<std::size_t>(iIndex), 1, ch);
  return GetLength();
}

int CString::Insert(int iIndex, LPCTSTR psz) {
  iIndex = std::clamp(iIndex, 0, GetLength());
  std::string text(OrEmpty(psz));  // a copy: psz may point into this string
  m_str.insert(static_cast<std::size_t>(iIndex), text);
  return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
  if (iIndex < 0) iIndex = 0;
  if (nCount > 0 && iIndex < GetLength()) {
    // A count that reaches past the end deletes just the rest.
    nCount = std::min(nCount, GetLength() - iIndex);
    m_str.erase(static_cast<std::size_t>(iIndex), static_cast<std::size_t>(nCount));
  }
  return GetLength();
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(char a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

// Equality follows Compare, so case matters, bytes after an embedded NUL do not, and a null
// pointer in the forms below equals an empty string.
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCSTR b) { return !(a == b); }
bool operator!=(LPCSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
// Compare needs the CString on its left, so the operands are swapped and the test is reversed.
bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
