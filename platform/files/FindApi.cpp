// FindFirstFileA / FindNextFileA / FindClose over a host folder.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/files/FindSearch.h"
#include "platform/files/HostResolver.h"
#include "platform/files/ProcessPaths.h"

namespace {

// 100 ns intervals since 1601-01-01.
FILETIME fileTime(const struct timespec& ts) {
  // Moves the host's 1970 epoch back to 1601 by adding 11644473600 seconds, then counts in 100 ns
  // steps. For tv_sec 0 and tv_nsec 250 that gives 116444736000000002, which is returned as a low
  // and a high half.
  std::uint64_t ticks = (static_cast<std::uint64_t>(ts.tv_sec) + 11644473600ULL) * 10000000ULL +
                        static_cast<std::uint64_t>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// Returns false with out untouched when the name is too long or stat fails, as for a dangling link
// or a file deleted since the listing; the search then leaves that entry out.
bool describe(const std::filesystem::path& host, const std::string& name, WIN32_FIND_DATAA* out) {
  // The terminator needs room too, so the longest name that fits has MAX_PATH - 1 bytes.
  if (name.size() >= MAX_PATH) return false;  // not representable in cFileName
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0) return false;
  std::memset(out, 0, sizeof(*out));
  out->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // struct stat has no creation time here, so the modification time serves for both.
  out->ftCreationTime = fileTime(st.st_mtim);
  out->ftLastAccessTime = fileTime(st.st_atim);
  out->ftLastWriteTime = fileTime(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    auto size = static_cast<std::uint64_t>(st.st_size);
    out->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    out->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  }
  std::memcpy(out->cFileName, name.c_str(), name.size() + 1);
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

HANDLE fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

}  // namespace

// Does all the disk work up front: it splits the text into folder and pattern, maps the folder,
// collects and sorts the matching names, and describes each one. FindNextFileA later only reads
// the stored entries.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  using namespace plat;
  if (!lpFileName || !lpFindFileData) return fail(ERROR_INVALID_PARAMETER);
  std::string text = lpFileName;
  if (WindowsPath::isDevicePath(text)) return fail(ERROR_FILE_NOT_FOUND);
  size_t cut = text.find_last_of("\\/");
  std::string pattern = cut == std::string::npos ? text : text.substr(cut + 1);
  // "C:\dir\" names no file: the platform finds nothing for an empty pattern.
  if (pattern.empty()) return fail(ERROR_FILE_NOT_FOUND);
  // The separator stays on the folder, so "\*.ini" searches "\" and not an empty path. A bare
  // pattern searches the current directory.
  std::string folderText = cut == std::string::npos ? "." : text.substr(0, cut + 1);
  if (folderText.size() == 2 && folderText[1] == ':') folderText += '.';  // "C:*.ini"
  std::optional<WindowsPath> folder = ProcessPaths::get().resolve(folderText.c_str());
  if (!folder) return fail(ERROR_PATH_NOT_FOUND);
  std::optional<std::filesystem::path> host = HostResolver::mapWithSystemFolders(*folder);
  std::error_code ec;
  if (!host || !std::filesystem::is_directory(*host, ec)) return fail(ERROR_PATH_NOT_FOUND);

  // The folded name comes first so that the sort ignores case; names differing only in case fall
  // back to their actual spelling.
  std::vector<std::pair<std::string, std::string>> names;  // folded, actual
  // Every folder but a drive's root lists itself and its parent, as on the platform.
  if (!folder->isRoot()) {
    for (const char* dot : {".", ".."}) {
      if (FindSearch::matches(pattern, dot)) names.emplace_back(upper(dot), dot);
    }
  }
  for (std::filesystem::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (FindSearch::matches(pattern, name)) names.emplace_back(upper(name), name);
  }
  // Listed in the order the platform's file system keeps them: by upper-case name.
  std::sort(names.begin(), names.end());
  std::vector<WIN32_FIND_DATAA> entries;
  for (const auto& [folded, name] : names) {
    WIN32_FIND_DATAA data;
    // The dot names are mapped by hand, so both report the times of real host folders.
    std::filesystem::path entry = name == "." ? *host : name == ".." ? host->parent_path() : *host / name;
    if (describe(entry, name, &data)) entries.push_back(data);
  }
  if (entries.empty()) return fail(ERROR_FILE_NOT_FOUND);
  auto search = std::make_shared<FindSearch>(std::move(entries));
  // entries is not empty here, so this cannot fail; it moves the cursor on, and FindNextFileA
  // starts with the second entry.
  search->next(lpFindFileData);
  SetLastError(ERROR_SUCCESS);
  return NewHandle(std::move(search));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  // Holding the shared_ptr keeps the search alive until this call returns, even if its handle is
  // closed meanwhile.
  std::shared_ptr<plat::FindSearch> search = plat::LookupHandleAs<plat::FindSearch>(hFindFile);
  if (!search) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!search->next(lpFindFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  // The type is checked first, so a handle of another kind is refused without being released.
  if (!plat::LookupHandleAs<plat::FindSearch>(hFindFile) || !plat::ReleaseHandle(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
