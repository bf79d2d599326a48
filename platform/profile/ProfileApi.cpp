// The private-profile functions over IniText and ProfileFile.
#include <string>

#include "platform/kernel/KernelObject.h"
#include "platform/profile/HostChangeWatch.h"
#include "platform/profile/IniText.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/profile/PrivateProfileBatch.h"
#include "platform/profile/ProfileBuffer.h"
#include "platform/profile/ProfileFile.h"
#include "platform/profile/ProfileSnapshot.h"
#include "sim/core/MachineRoot.h"

namespace {

using plat::IniLine;
using plat::IniText;

std::string_view trimmedDefault(LPCSTR lpDefault) {
  std::string_view d = lpDefault ? lpDefault : "";
  while (!d.empty() && (d.back() == ' ' || d.back() == '\t')) d.remove_suffix(1);
  return d;
}

DWORD finish(DWORD copied, bool truncated, bool found) {
  SetLastError(truncated ? ERROR_MORE_DATA : found ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  return copied;
}

// The file a thread read last, for a program that reads one switch on every window message:
// while nothing changed in the watched folders since both where the file is and what it holds
// were last found, they are what they were, without finding either again.
struct LastRead {
  std::string name;
  unsigned root = 0;
  std::uint64_t quietFrom = 0;
  std::shared_ptr<const plat::ProfileSnapshot> snapshot;
};
thread_local LastRead t_last;

// The file as it is now (a missing file reads as an empty one).
std::shared_ptr<const plat::ProfileSnapshot> load(LPCSTR lpFileName) {
  plat::HostChangeWatch::Look look;
  plat::HostChangeWatch& changes = plat::HostChangeWatch::get();
  const unsigned root = sim::MachineRoot::generation();
  if (lpFileName && t_last.quietFrom != 0 && t_last.root == root && t_last.name == lpFileName &&
      changes.quietSince(t_last.quietFrom)) {
    return t_last.snapshot;
  }
  t_last.quietFrom = 0;
  DWORD error = 0;
  std::uint64_t located = 0;
  std::optional<std::filesystem::path> file = plat::ProfileFile::locate(lpFileName, &error, &located);
  if (!file) return std::make_shared<const plat::ProfileSnapshot>(std::nullopt);
  std::uint64_t read = 0;
  auto snapshot = plat::ProfileSnapshot::of(*file, &read);
  if (located != 0 && located == read && changes.quietSince(read)) {
    t_last.name = lpFileName;
    t_last.root = root;
    t_last.quietFrom = read;
    t_last.snapshot = snapshot;
  }
  return snapshot;
}

}  // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                               LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  auto file = load(lpFileName);
  const IniText& ini = file->ini();
  bool truncated = false;
  if (!lpAppName) {
    std::vector<std::string_view> names = ini.sectionNames();
    DWORD n = plat::ProfileBuffer::copyList(names, lpReturnedString, nSize, &truncated);
    return finish(n, truncated, file->exists());
  }
  std::optional<size_t> header = file->findSection(lpAppName);
  if (!lpKeyName) {
    std::vector<std::string_view> keys;
    if (header) {
      for (size_t i : ini.entries(*header)) keys.push_back(ini.lines()[i].name);
    }
    DWORD n = plat::ProfileBuffer::copyList(keys, lpReturnedString, nSize, &truncated);
    return finish(n, truncated, header.has_value());
  }
  std::optional<size_t> at = header ? file->findKey(*header, lpKeyName) : std::nullopt;
  std::string_view value = at ? IniText::unquoted(ini.lines()[*at].value) : trimmedDefault(lpDefault);
  DWORD n = plat::ProfileBuffer::copyString(value, lpReturnedString, nSize, &truncated);
  return finish(n, truncated, at.has_value());
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName) {
  if (!lpAppName || !lpKeyName) return static_cast<UINT>(nDefault);
  auto file = load(lpFileName);
  const IniText& ini = file->ini();
  std::optional<size_t> header = file->findSection(lpAppName);
  std::optional<size_t> at = header ? file->findKey(*header, lpKeyName) : std::nullopt;
  if (!at) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return static_cast<UINT>(nDefault);
  }
  std::string_view text = IniText::unquoted(ini.lines()[*at].value);
  SetLastError(ERROR_SUCCESS);
  if (text.empty()) return static_cast<UINT>(nDefault);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Wraps like the platform's conversion instead of overflowing.
  UINT result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    result = result * 10u + static_cast<UINT>(c - '0');
  }
  return negative ? 0u - result : result;
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  return GetPrivateProfileStringA(nullptr, nullptr, nullptr, lpszReturnBuffer, nSize, lpFileName);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                LPCSTR lpFileName) {
  auto file = load(lpFileName);
  const IniText& ini = file->ini();
  std::optional<size_t> header = lpAppName ? file->findSection(lpAppName) : std::nullopt;
  std::vector<std::string> lines;
  if (header) {
    for (size_t i : ini.entries(*header)) {
      const IniLine& line = ini.lines()[i];
      lines.push_back(std::string(line.name) + "=" + std::string(line.value));
    }
  }
  std::vector<std::string_view> views(lines.begin(), lines.end());
  bool truncated = false;
  DWORD n = plat::ProfileBuffer::copyList(views, lpReturnedString, nSize, &truncated);
  return finish(n, truncated, header.has_value());
}

namespace {

// The text after one write: a NULL key drops the section, a NULL value drops the key.
std::string applied(const std::string& bytes, LPCSTR section, LPCSTR key, LPCSTR value) {
  IniText ini(bytes);
  if (!key) return ini.withoutSection(section);
  if (!value) return ini.withoutKey(section, key);
  return ini.withValue(section, key, value);
}

// Applies the writes to the file's text and replaces the file once.
BOOL writeAll(const PRIVATE_PROFILE_WRITE* writes, DWORD count, LPCSTR lpFileName) {
  DWORD error = 0;
  std::optional<std::filesystem::path> file = plat::ProfileFile::locate(lpFileName, &error);
  if (!file) {
    SetLastError(error);
    return FALSE;
  }
  std::lock_guard lock(plat::ProfileFile::writeLock());
  std::optional<std::string> old = plat::ProfileFile::read(*file);
  std::string updated = old ? *old : std::string();
  bool creates = false;
  for (DWORD i = 0; i < count; ++i) {
    updated = applied(updated, writes[i].section, writes[i].key, writes[i].value);
    creates = creates || (writes[i].key && writes[i].value);
  }
  // Deleting from a missing file creates nothing; an unchanged file is not rewritten.
  if (old ? updated == *old : !creates) return TRUE;
  const bool replaced = plat::ProfileFile::replace(*file, updated, &error);
  plat::ProfileSnapshot::forget(*file);
  if (!replaced) {
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                LPCSTR lpFileName) {
  if (!lpAppName) {
    // All three NULL asks to flush the platform's cache; files are always written through
    // (what is kept for reading follows the file).
    if (!lpKeyName && !lpString) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const PRIVATE_PROFILE_WRITE write{lpAppName, lpKeyName, lpString};
  return writeAll(&write, 1, lpFileName);
}

BOOL WritePrivateProfileBatchA(const PRIVATE_PROFILE_WRITE* writes, DWORD count,
                               LPCSTR lpFileName) {
  if (!writes && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (!writes[i].section) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  return writeAll(writes, count, lpFileName);
}
