#include "platform/comdlg/FileFilter.h"

#include <algorithm>
#include <optional>

namespace comdlg {

namespace {

// Reads NUL-terminated strings off a buffer of known length; a string cut off by the end of
// the buffer is not a string.
class StringCursor {
 public:
  explicit StringCursor(std::span<const char> bytes) : bytes_(bytes) {}

  std::optional<std::string> next() {
    auto rest = bytes_.subspan(pos_);
    auto end = std::find(rest.begin(), rest.end(), '\0');
    if (end == rest.end()) return std::nullopt;
    std::string out(rest.begin(), end);
    pos_ += out.size() + 1;
    return out;
  }

 private:
  std::span<const char> bytes_;
  size_t pos_ = 0;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

FileFilter FileFilter::FromList(const char* text) {
  if (!text) return {};
  // The list ends at the first empty string: a NUL right after another NUL (or at the start).
  size_t length = 0;
  while (length < kMaxText) {
    if (text[length] == '\0' && (length == 0 || text[length - 1] == '\0')) {
      ++length;
      break;
    }
    ++length;
  }
  return FromBytes(std::span<const char>(text, length));
}

FileFilter FileFilter::FromBytes(std::span<const char> bytes) {
  FileFilter filter;
  StringCursor cursor(bytes);
  for (;;) {
    std::optional<std::string> description = cursor.next();
    if (!description || description->empty()) break;
    FilterEntry entry{*description, {}};
    // A description whose pattern is the closing empty string (or is missing) lists every
    // file; the list ends with it.
    std::optional<std::string> patterns = cursor.next();
    if (patterns) entry.patterns = SplitPatterns(*patterns);
    filter.entries_.push_back(std::move(entry));
    if (!patterns || patterns->empty()) break;
  }
  return filter;
}

std::vector<std::string> FileFilter::SplitPatterns(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    size_t cut = text.find(';');
    std::string_view one = Trim(text.substr(0, cut));
    if (!one.empty()) out.emplace_back(one);
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return out;
}

DWORD FileFilter::StartIndex(DWORD requested) const {
  if (requested == 0 || requested > entries_.size()) return 1;
  return requested;
}

std::vector<std::string> FileFilter::PatternsOf(DWORD index) const {
  if (index == 0 || index > entries_.size()) return {};
  return entries_[index - 1].patterns;
}

}  // namespace comdlg
