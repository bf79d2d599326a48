#include "sim/registry/RegistryNames.h"

namespace sim {

// Key and value names compare as the platform compares them: without regard to the case of
// ASCII letters. Enumeration sorts by the upper-cased name, which is why "A_B" follows "AB".
void RegistryAppendFolded(std::string& out, std::string_view s) {
  const std::size_t at = out.size();
  out.append(s);
  for (std::size_t i = at; i < out.size(); ++i) {
    const char c = out[i];
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
  }
}

std::string RegistryFold(std::string_view s) {
  std::string out;
  RegistryAppendFolded(out, s);
  return out;
}

// Splits "A\B\C" into its components; a trailing backslash is tolerated, an empty component
// at the start or in the middle is not. The empty path names the hive root.
bool RegistrySplitPath(std::string_view path, std::vector<std::string_view>& parts) {
  parts.clear();
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t end = path.find('\\', start);
    std::string_view part =
        path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (part.empty()) return false;
    parts.push_back(part);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

void RegistryAppendFoldedPath(std::string& out, const std::vector<std::string_view>& parts, size_t count) {
  std::size_t size = out.size() + count;
  for (size_t i = 0; i < count; ++i) size += parts[i].size();
  out.reserve(size);
  for (size_t i = 0; i < count; ++i) {
    if (i) out += '\\';
    RegistryAppendFolded(out, parts[i]);
  }
}

std::string RegistryFoldedPath(const std::vector<std::string_view>& parts, size_t count) {
  std::string out;
  RegistryAppendFoldedPath(out, parts, count);
  return out;
}

}  // namespace sim
