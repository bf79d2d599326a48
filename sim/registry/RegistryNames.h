// How the registry names keys and values: compared by their upper-case form, paths split at
// backslashes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The upper-case form names are compared and enumerated by ("A_B" sorts after "AB").
std::string RegistryFold(std::string_view name);
// Appends the folded name to out.
void RegistryAppendFolded(std::string& out, std::string_view name);
// Splits "A\B\C" into its components; a trailing backslash is tolerated, an empty component
// at the start or in the middle is not. The empty path names the hive root.
bool RegistrySplitPath(std::string_view path, std::vector<std::string_view>& parts);
// The folded path of the first count components.
std::string RegistryFoldedPath(const std::vector<std::string_view>& parts, size_t count);
// Appends the folded path of the first count components to out.
void RegistryAppendFoldedPath(std::string& out, const std::vector<std::string_view>& parts, size_t count);

}  // namespace sim
