/*
 * Answers file version queries with blocks built on demand from version records. The program's own
 * executable uses the record given to SetExecutableVersion, and other files use the scenario's
 * table. A caller asks for the size, then has the block copied into its buffer, then passes that
 * buffer to VerQueryValueA. The size and copy calls each build the block anew, so a record changed
 * between them can change its length.
 */
#include "platform/kernel/Version.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/files/Files.h"
#include "platform/kernel/OsVersion.h"
#include "platform/kernel/VersionBlock.h"
#include "sim/os/OsFacts.h"

namespace {

// The mutex covers record, which one thread may set while another queries; blockFor copies it out
// under the lock and builds from the copy.
struct ExecutableVersion {
  std::mutex mutex;
  std::optional<plat::FileVersionRecord> record;
};
ExecutableVersion& executableVersion() {
  static ExecutableVersion v;
  return v;
}

// The comparison is case-sensitive, so it relies on keys being in upper case. An extension other
// than these two counts as an application.
DWORD fileTypeOf(const std::string& key) {
  auto endsWith = [&](const char* ext) {
    size_t n = std::strlen(ext);
    return key.size() >= n && key.compare(key.size() - n, n, ext) == 0;
  };
  if (endsWith(".SYS")) return VFT_DRV;
  if (endsWith(".DLL")) return VFT_DLL;
  return VFT_APP;
}

// The file's version block, or nullopt with the last error set.
std::optional<std::vector<BYTE>> blockFor(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  // Redirected first, so that the record lookup and the check for a host file both use the same
  // path.
  const std::string path = plat::Wow64RedirectPath(fileName);
  const std::string key = sim::OsFacts::fileKey(path);
  std::optional<plat::FileVersionRecord> record;
  // Both paths go through fileKey, so they are compared in the same form as the table's keys.
  if (key == sim::OsFacts::fileKey(plat::ExecutablePath())) {
    ExecutableVersion& v = executableVersion();
    std::lock_guard lock(v.mutex);
    record = v.record;
  }
  // Also reached for the executable itself while no record has been set for it, so the scenario's
  // table can still describe it.
  if (!record) {
    const sim::OsFacts os = sim::OsFacts::current();
    if (auto it = os.fileVersions.find(key); it != os.fileVersions.end()) {
      record.emplace();
      std::memcpy(record->version, it->second.version, sizeof record->version);
      record->strings = it->second.strings;
    }
  }
  if (!record) {
    auto host = plat::HostPath(path.c_str());
    std::error_code ec;
    // The error_code overload makes a failed file check count as a missing file instead of
    // throwing. The last error thus tells a file without version data from one that is not there.
    bool exists = host && std::filesystem::is_regular_file(*host, ec);
    SetLastError(exists ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  return plat::VersionBlock::build(*record, fileTypeOf(key));
}

}  // namespace

namespace plat {

void SetExecutableVersion(const FileVersionRecord& record) {
  ExecutableVersion& v = executableVersion();
  std::lock_guard lock(v.mutex);
  v.record = record;
}

}  // namespace plat

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
  // Cleared before the lookup, so it is 0 on failure too.
  if (handle) *handle = 0;
  auto block = blockFor(fileName);
  return block ? static_cast<DWORD>(block->size()) : 0;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD length, LPVOID data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto block = blockFor(fileName);
  if (!block) return FALSE;
  // As on the platform a short buffer gets the start of the block; its stated length is cut
  // to what was copied so VerQueryValueA never reads past the buffer. Below the header there
  // is nothing to cut.
  if (length < 8) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const DWORD copied = std::min<DWORD>(length, static_cast<DWORD>(block->size()));
  // Changes this call's own block before the copy: with a block of 600 bytes and a length of 100,
  // the caller gets 100 bytes that state a length of 100.
  std::memcpy(block->data() + 4, &copied, sizeof copied);
  std::memcpy(data, block->data(), copied);
  return TRUE;
}

BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length) {
  if (!block || !subBlock || !buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // No buffer size is passed on, so the block must be one filled by GetFileVersionInfoA, whose
  // stated length fits the buffer.
  auto value = plat::VersionBlock::query(static_cast<const BYTE*>(block), subBlock);
  if (!value) {
    *buffer = nullptr;
    // A failed lookup clears both outputs, while a null argument above leaves them as they were.
    if (length) *length = 0;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *buffer = const_cast<BYTE*>(value->data);
  if (length) *length = value->length;
  return TRUE;
}
