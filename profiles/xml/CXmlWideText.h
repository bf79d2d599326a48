// A wide text built inside a fixed buffer that is never written past: an append that would
// not fit leaves the text as it was and marks it overflowed, so a document that cannot be
// completed is known to be incomplete instead of being handed on cut short.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/base/WinTypes.h"

class CXmlWideText {
 public:
  // Uses buffer[capacity] (capacity counts the terminator), which it clears.
  CXmlWideText(WCHAR* buffer, std::size_t capacity);

  bool Append(std::wstring_view text);
  // Appends `length` bytes of ANSI text, converted.
  bool AppendAnsi(const char* text, std::size_t length);
  void Clear();

  std::wstring_view View() const { return {buffer_, length_}; }
  bool Empty() const { return length_ == 0; }
  bool Overflowed() const { return overflowed_; }
  const WCHAR* Text() const { return buffer_; }

 private:
  WCHAR* buffer_;
  std::size_t capacity_;
  std::size_t length_ = 0;
  bool overflowed_ = false;
};

// Appends <tag attributes>content</tag> to out (a blank stands before the attributes when
// there are any); nothing at all when the content is empty, so empty elements and containers
// whose children were all left out disappear from the document.
void WriteXmlElement(std::wstring_view tag, std::wstring_view attributes, std::wstring_view content,
                     CXmlWideText& out);
// The same element written even when its content is empty (the EAP documents' form).
void WriteXmlElementAlways(std::wstring_view tag, std::wstring_view attributes, std::wstring_view content,
                           CXmlWideText& out);

// Sequential forms for documents that write every element: "<tag attributes>" and "</tag>".
void WriteXmlStartTag(std::wstring_view tag, std::wstring_view attributes, CXmlWideText& out);
void WriteXmlEndTag(std::wstring_view tag, CXmlWideText& out);
