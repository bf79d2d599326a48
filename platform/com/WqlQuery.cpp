/*
 * Parses a small WQL subset from left to right with a cursor that skips white space before each
 * token. Parse asks for the tokens in grammar order and fills a local query, so the caller's
 * object changes only when the whole text is valid.
 */
#include "platform/com/WqlQuery.h"

#include "platform/com/Wbem.h"
#include "platform/com/WideText.h"

namespace plat {

namespace {

// Reads tokens off the query text; never reads past its end.
class WqlCursor {
 public:
  explicit WqlCursor(std::wstring_view text) : text_(text) {}

  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == L' ' || text_[pos_] == L'\t' ||
                                   text_[pos_] == L'\r' || text_[pos_] == L'\n')) {
      ++pos_;
    }
  }
  bool atEnd() {
    skipSpace();
    return pos_ >= text_.size();
  }
  bool symbol(wchar_t c) {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // An identifier: a letter or '_' first, then letters, digits and '_'. ASCII only.
  bool identifier(std::string& out) {
    skipSpace();
    std::size_t start = pos_;
    while (pos_ < text_.size() && isNameChar(text_[pos_], pos_ == start)) ++pos_;
    if (pos_ == start) return false;
    // isNameChar let only ASCII through, so narrowing each character loses nothing.
    out.assign(text_.begin() + static_cast<std::ptrdiff_t>(start),
               text_.begin() + static_cast<std::ptrdiff_t>(pos_));
    return true;
  }
  // Reads a whole identifier before comparing, so "FROMAGE" does not match FROM. On a mismatch the
  // position goes back, and the same text can be read as something else.
  bool keyword(std::wstring_view word) {
    std::size_t saved = pos_;
    std::string name;
    if (identifier(name) && WideNamesEqual(WideFromUtf8(name), word)) return true;
    pos_ = saved;
    return false;
  }

 private:
  static bool isNameChar(wchar_t c, bool first) {
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_') return true;
    return !first && c >= L'0' && c <= L'9';
  }

  std::wstring_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

HRESULT WqlQuery::Parse(std::wstring_view text, WqlQuery& out) {
  WqlCursor cur(text);
  WqlQuery q;
  if (!cur.keyword(L"SELECT")) return WBEM_E_INVALID_QUERY;
  // With "*" the property list stays empty, which is how users of the query recognise that
  // everything is selected.
  if (!cur.symbol(L'*')) {
    do {
      std::string property;
      // Refusing FROM as a property makes "SELECT FROM X" and "SELECT a, FROM X" fail at the
      // missing name.
      if (!cur.identifier(property) || WideNamesEqual(WideFromUtf8(property), L"FROM")) {
        return WBEM_E_INVALID_QUERY;
      }
      q.properties_.push_back(std::move(property));
    } while (cur.symbol(L','));
  }
  if (!cur.keyword(L"FROM") || !cur.identifier(q.className_) || !cur.atEnd()) {
    return WBEM_E_INVALID_QUERY;
  }
  out = std::move(q);
  return S_OK;
}

}  // namespace plat
