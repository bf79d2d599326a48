/*
 * Cuts INI text into classified lines, finds sections and entries by index, and builds edited
 * copies. The constructor fills lines_ once and nothing changes it afterwards, so indexes stay
 * valid for the object's life. An edit finds its header and key first, then joins the untouched
 * ranges around the new or dropped lines.
 */
#include "platform/profile/IniText.h"

namespace plat {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// '\n' is left out because lines are already cut there; a stray '\r' can still remain in a body
// and is trimmed from names and values.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only, whatever the locale; other bytes must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The order of the tests matters: ";a=b" is a comment and "[a=b]" a section, though both contain
// '='.
IniLine classify(std::string_view body, std::string_view ending) {
  IniLine line;
  line.body = body;
  line.ending = ending;
  std::string_view text = trim(body);
  if (text.empty()) return line;
  if (text.front() == ';') {
    line.kind = IniLine::Kind::Comment;
  } else if (text.front() == '[') {
    line.kind = IniLine::Kind::Section;
    std::string_view inner = text.substr(1);
    // Without a ']' find returns npos and the rest of the line is the name; text after a ']' is
    // ignored.
    line.name = trim(inner.substr(0, inner.find(']')));
  } else if (size_t eq = text.find('='); eq != std::string_view::npos) {
    line.kind = IniLine::Kind::Entry;
    // The first '=' splits the line, so "a=b=c" gives the name "a" and the value "b=c".
    line.name = trim(text.substr(0, eq));
    line.value = trim(text.substr(eq + 1));
  } else {
    line.kind = IniLine::Kind::Text;
    line.name = text;
  }
  return line;
}

std::string entryLine(std::string_view key, std::string_view value) {
  std::string out;
  // The 3 covers '=' and CR LF.
  out.reserve(key.size() + value.size() + 3);
  out.append(key).append("=").append(value).append(kCrLf);
  return out;
}

}  // namespace

IniText::IniText(std::string_view text) {
  // The cursor only moves forward over text; every line is a view inside it.
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view body = text.substr(0, nl);
    std::string_view ending;
    if (nl == std::string_view::npos) {
      text = {};
    } else {
      if (!body.empty() && body.back() == '\r') {
        body.remove_suffix(1);
        // For "a\r\n" nl is 2, so the ending is the two bytes from index 1.
        ending = text.substr(nl - 1, 2);
      } else {
        ending = text.substr(nl, 1);
      }
      text.remove_prefix(nl + 1);
    }
    lines_.push_back(classify(body, ending));
  }
}

bool IniText::sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string IniText::foldedName(std::string_view name) {
  std::string out(trim(name));
  for (char& c : out) c = lower(c);
  return out;
}

std::string_view IniText::unquoted(std::string_view value) {
  // The size test keeps a lone quote from counting as both its opening and closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::optional<size_t> IniText::findSection(std::string_view name) const {
  std::string_view wanted = trim(name);
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == IniLine::Kind::Section && sameName(lines_[i].name, wanted)) return i;
  }
  return std::nullopt;
}

size_t IniText::sectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != IniLine::Kind::Section) ++i;
  return i;
}

// Comments and lines without '=' are passed over, since entries() lists only Entry lines.
std::optional<size_t> IniText::findKey(size_t header, std::string_view key) const {
  std::string_view wanted = trim(key);
  for (size_t i : entries(header)) {
    if (sameName(lines_[i].name, wanted)) return i;
  }
  return std::nullopt;
}

std::vector<std::string_view> IniText::sectionNames() const {
  std::vector<std::string_view> names;
  for (const IniLine& line : lines_) {
    if (line.kind == IniLine::Kind::Section) names.push_back(line.name);
  }
  return names;
}

std::vector<size_t> IniText::entries(size_t header) const {
  std::vector<size_t> out;
  for (size_t i = header + 1, end = sectionEnd(header); i < end; ++i) {
    if (lines_[i].kind == IniLine::Kind::Entry) out.push_back(i);
  }
  return out;
}

// Joins the half-open range [from, to); an empty range gives an empty string.
std::string IniText::join(size_t from, size_t to) const {
  std::string out;
  for (size_t i = from; i < to && i < lines_.size(); ++i) {
    out.append(lines_[i].body).append(lines_[i].ending);
  }
  return out;
}

std::string IniText::withValue(std::string_view section, std::string_view key,
                               std::string_view value) const {
  std::optional<size_t> header = findSection(section);
  if (!header) {
    std::string out = join(0, lines_.size());
    // A last line without a line end would otherwise run into the new header. Empty text gets no
    // leading line break.
    if (!lines_.empty() && lines_.back().ending.empty()) out.append(kCrLf);
    out.append("[").append(section).append("]").append(kCrLf);
    return out + entryLine(key, value);
  }
  if (std::optional<size_t> at = findKey(*header, key)) {
    // Replaced in place; the key keeps the spelling the file gave it.
    return join(0, *at) + entryLine(lines_[*at].name, value) + join(*at + 1, lines_.size());
  }
  // Starting at the header puts the first key of an empty section right below it. With "[a]",
  // "x=1", a blank line and "[b]", last ends as 1, so the new key goes before the blank line.
  size_t last = *header;
  for (size_t i = *header + 1, end = sectionEnd(*header); i < end; ++i) {
    if (lines_[i].kind != IniLine::Kind::Blank) last = i;
  }
  std::string out = join(0, last + 1);
  if (lines_[last].ending.empty()) out.append(kCrLf);
  return out + entryLine(key, value) + join(last + 1, lines_.size());
}

// Only the first entry of that name goes; a later duplicate is then the one findKey returns.
std::string IniText::withoutKey(std::string_view section, std::string_view key) const {
  std::optional<size_t> header = findSection(section);
  if (!header) return join(0, lines_.size());
  std::optional<size_t> at = findKey(*header, key);
  if (!at) return join(0, lines_.size());
  return join(0, *at) + join(*at + 1, lines_.size());
}

// Comments and blank lines up to the next header go too, but a second section of the same name
// stays.
std::string IniText::withoutSection(std::string_view section) const {
  std::optional<size_t> header = findSection(section);
  if (!header) return join(0, lines_.size());
  return join(0, *header) + join(sectionEnd(*header), lines_.size());
}

}  // namespace plat
