#include "profiles/store/ProfileDeletion.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/files/Files.h"
#include "platform/kernel/Thread.h"
#include "platform/profile/IniText.h"
#include "profiles/store/ProfileFileNames.h"

namespace {

// A profile file holds a few dozen short sections; anything this large is not one, and
// reading it whole into memory is refused.
constexpr DWORD kLargestProfileFile = 16u << 20;
constexpr DWORD kReadChunk = 64u * 1024u;

class OpenFile {
 public:
  explicit OpenFile(HANDLE h) : h_(h) {}
  ~OpenFile() {
    if (valid()) CloseHandle(h_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

bool ReadAll(HANDLE file, std::string& bytes) {
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  if (size == INVALID_FILE_SIZE || high != 0 || size > kLargestProfileFile) return false;
  if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  bytes.clear();
  char chunk[kReadChunk];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, kReadChunk, &got, nullptr)) return false;
    if (got == 0) return true;
    if (bytes.size() + got > kLargestProfileFile) return false;
    bytes.append(chunk, got);
  }
}

// Headers and their names are recognised by the platform's own INI reader, so the section
// removed is exactly the one every read of that profile finds: leading blanks allowed, the
// name trimmed and compared without regard to case.
std::optional<std::string_view> HeaderName(std::string_view line) {
  const plat::IniText text(line);
  if (text.lines().empty() || text.lines().front().kind != plat::IniLine::Kind::Section)
    return std::nullopt;
  return text.lines().front().name;
}

// A name as the reader looks it up: without blanks around it.
std::string_view Trimmed(std::string_view name) {
  constexpr std::string_view kBlanks = " \t\r\v\f";
  const std::size_t first = name.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kReadChunk));
    if (!WriteFile(file, bytes.data(), want, &wrote, nullptr) || wrote == 0) return false;
    bytes.remove_prefix(wrote);
  }
  return true;
}

// Written beside the file and put in its place, so the profiles survive a failed write; the
// file keeps its rights (it holds protected keys and is its user's alone). The temporary is
// named after this process, so a start after a crash knows it for a leftover and removes it.
bool ReplaceProfileFile(const CString& path, std::string_view bytes) {
  CString temporary;
  temporary.Format("%s%s%lu.1", static_cast<LPCSTR>(path), kDeletionTemporaryMark,
                   static_cast<unsigned long>(GetCurrentProcessId()));
  bool written = false;
  {
    OpenFile out(CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.valid()) return false;
    written = WriteAll(out.get(), bytes) && FlushFileBuffers(out.get());
  }
  if (written && ReplaceFileA(path, temporary, nullptr, REPLACEFILE_WRITE_THROUGH, nullptr, nullptr)) {
    return true;
  }
  DeleteFileA(temporary);
  return false;
}

}  // namespace

void SplitIniText(std::string_view text, IniSectionList& sections) {
  sections.clear();
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
    std::string line(text.substr(0, length));
    text.remove_prefix(length);
    if (sections.empty() || HeaderName(line)) sections.emplace_back();
    sections.back().push_back(std::move(line));
  }
}

BOOL SplitIniSections(HANDLE file, IniSectionList& sections) {
  std::string bytes;
  if (!ReadAll(file, bytes)) return FALSE;
  SplitIniText(bytes, sections);
  return TRUE;
}

BOOL DeleteProfileIni(LPCSTR adapterId, LPCSTR profileName) {
  if (profileName == nullptr) return FALSE;
  const CString path = ProfileFilePath(adapterId, kProfileFileProfiles);
  IniSectionList sections;
  {
    OpenFile in(CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid() || !SplitIniSections(in.get(), sections)) return FALSE;
  }
  std::string kept;
  const std::string_view name(profileName);
  bool dropped = false;
  for (const IniSectionLines& section : sections) {
    // Only the first section of the name: a later one of the same name is never read, and
    // would come to light as the profile if it went along.
    const auto header = section.empty() ? std::nullopt : HeaderName(section.front());
    if (!dropped && header && plat::IniText::sameName(*header, Trimmed(name))) {
      dropped = true;
      continue;
    }
    for (const std::string& line : section) kept += line;
  }
  return ReplaceProfileFile(path, kept) ? TRUE : FALSE;
}
