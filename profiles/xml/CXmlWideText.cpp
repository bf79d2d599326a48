/*
 * Builds text in the caller's buffer, keeping length_ below any non-zero capacity_ so that the
 * terminator has its place. The element writers chain several appends and ignore each result: a
 * piece that does not fit is dropped, a shorter one after it may still go in, and the overflow
 * mark stays until Clear. One test of Overflowed() after the last write therefore covers the whole
 * chain.
 */
#include "profiles/xml/CXmlWideText.h"

#include <algorithm>

#include "profiles/xml/AnsiConversion.h"

CXmlWideText::CXmlWideText(WCHAR* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {
  if (capacity_ > 0) std::fill(buffer_, buffer_ + capacity_, WCHAR{0});
}

bool CXmlWideText::Append(std::wstring_view text) {
  // With capacity 8 and 5 characters held, 2 more fit; 3 would take the terminator's place.
  if (capacity_ == 0 || text.size() >= capacity_ - length_) {
    overflowed_ = true;
    return false;
  }
  std::copy(text.begin(), text.end(), buffer_ + length_);
  length_ += text.size();
  buffer_[length_] = 0;
  return true;
}

bool CXmlWideText::AppendAnsi(const char* text, std::size_t length) {
  if (capacity_ == 0) {
    overflowed_ = true;
    return false;
  }
  const std::size_t added = AnsiToWide(text, length, buffer_ + length_, capacity_ - length_);
  if (added == kAnsiTextOverflow) {
    // A failed conversion may have written here, so the old end is terminated again.
    buffer_[length_] = 0;
    overflowed_ = true;
    return false;
  }
  length_ += added;
  return true;
}

void CXmlWideText::Clear() {
  // Zeroes the used part and its terminator, not the whole buffer.
  if (capacity_ > 0) std::fill(buffer_, buffer_ + std::min(capacity_, length_ + 1), WCHAR{0});
  length_ = 0;
  overflowed_ = false;
}

void WriteXmlElementAlways(std::wstring_view tag, std::wstring_view attributes, std::wstring_view content,
                           CXmlWideText& out) {
  out.Append(L"<");
  out.Append(tag);
  if (!attributes.empty()) {
    out.Append(L" ");
    out.Append(attributes);
  }
  out.Append(L">");
  out.Append(content);
  out.Append(L"</");
  out.Append(tag);
  out.Append(L">");
}

void WriteXmlElement(std::wstring_view tag, std::wstring_view attributes, std::wstring_view content,
                     CXmlWideText& out) {
  if (content.empty()) return;
  WriteXmlElementAlways(tag, attributes, content, out);
}

void WriteXmlStartTag(std::wstring_view tag, std::wstring_view attributes, CXmlWideText& out) {
  out.Append(L"<");
  out.Append(tag);
  if (!attributes.empty()) {
    out.Append(L" ");
    out.Append(attributes);
  }
  out.Append(L">");
}

void WriteXmlEndTag(std::wstring_view tag, CXmlWideText& out) {
  out.Append(L"</");
  out.Append(tag);
  out.Append(L">");
}
