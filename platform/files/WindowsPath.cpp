/*
 * Parses Windows path text into a drive letter and a list of components, and turns it back into
 * text. resolve() does the work: it turns away device and UNC forms, picks the drive and the
 * starting components, then lets applyComponents() walk the rest. absolute() checks the shape
 * first and reuses resolve() with a bare root, while parent(), child() and str() work on the
 * finished components.
 */
#include "platform/files/WindowsPath.h"

namespace plat {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDriveLetter(std::string_view text) {
  return text.size() >= 2 && isLetter(text[0]) && text[1] == ':';
}

// The platform drops trailing dots and blanks of every component ("name." is "name").
std::string trimComponent(std::string_view part) {
  while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
  return std::string(part);
}

// Applies the components of rest onto parts; false when ".." climbs above the root or a
// component is not a file name.
bool applyComponents(std::string_view rest, std::vector<std::string>& parts) {
  while (!rest.empty()) {
    size_t cut = 0;
    while (cut < rest.size() && !isSeparator(rest[cut])) ++cut;
    std::string_view part = rest.substr(0, cut);
    rest.remove_prefix(cut < rest.size() ? cut + 1 : cut);
    // Doubled separators leave empty parts, so "a//b" gives just a and b.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // For "C:\a\..\.." the first ".." removes a, and the second finds nothing left to remove and
      // fails.
      if (parts.empty()) return false;
      parts.pop_back();
      continue;
    }
    if (part.find(':') != std::string_view::npos) return false;
    std::string name = trimComponent(part);
    // A component of dots and blanks alone, such as "...", trims to nothing and is dropped.
    if (!name.empty()) parts.push_back(std::move(name));
  }
  return true;
}

}  // namespace

bool WindowsPath::isDevicePath(std::string_view text) {
  if (text.size() < 4 || !isSeparator(text[0]) || !isSeparator(text[1]) || !isSeparator(text[3])) {
    return false;
  }
  if (text[2] == '.') return true;
  // "\\?\C:\..." is only the long-path spelling of a file name.
  return text[2] == '?' && !hasDriveLetter(text.substr(4));
}

std::optional<WindowsPath> WindowsPath::resolve(std::string_view text, const WindowsPath& cwd) {
  if (text.empty() || isDevicePath(text)) return std::nullopt;
  // The prefix must go before the UNC test below, which would otherwise reject "\\?\C:\a" for its
  // two leading separators.
  if (text.size() >= 4 && text.substr(0, 4) == "\\\\?\\") text.remove_prefix(4);
  if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1])) return std::nullopt;

  WindowsPath out;
  std::string_view rest = text;
  if (hasDriveLetter(text)) {
    out.drive_ = lower(text[0]);
    // With the current directory at C:\a, "C:b" becomes C:\a\b, while "D:b" becomes D:\b.
    rest.remove_prefix(2);
    // "C:name" is relative to the current directory when it is on that drive.
    if ((rest.empty() || !isSeparator(rest[0])) && cwd.drive_ == out.drive_) out.parts_ = cwd.parts_;
  } else {
    out.drive_ = cwd.drive_;
    // rest has a first character here: empty text was turned away above, and text that lost its
    // prefix starts with a drive letter.
    if (!isSeparator(rest[0])) out.parts_ = cwd.parts_;
  }
  out.trailing_ = !rest.empty() && isSeparator(rest.back());
  if (!applyComponents(rest, out.parts_)) return std::nullopt;
  return out;
}

std::optional<WindowsPath> WindowsPath::absolute(std::string_view text) {
  // The drive letter must come first, so a "\\?\C:\..." spelling is not accepted here although
  // resolve() takes it.
  if (!hasDriveLetter(text) || text.size() < 3 || !isSeparator(text[2])) return std::nullopt;
  WindowsPath root;
  root.drive_ = lower(text[0]);
  return resolve(text, root);
}

WindowsPath WindowsPath::parent() const {
  WindowsPath p = *this;
  if (!p.parts_.empty()) p.parts_.pop_back();
  p.trailing_ = false;
  return p;
}

WindowsPath WindowsPath::child(std::string name) const {
  WindowsPath p = *this;
  p.parts_.push_back(std::move(name));
  p.trailing_ = false;
  return p;
}

std::string WindowsPath::str() const {
  std::string out;
  // drive_ is held in lower case, so 'c' prints as C.
  out += static_cast<char>(drive_ - 'a' + 'A');
  out += ':';
  if (parts_.empty()) return out + '\\';
  for (const std::string& part : parts_) {
    out += '\\';
    out += part;
  }
  return out;
}

}  // namespace plat
