/*
 * Works out what a shell open request answers, without starting anything. ShellExecuteA copies its
 * arguments into a record, then sorts the file text into empty, address or path. An address is
 * judged by scheme and verb alone, while a path is checked for existence through
 * GetFileAttributesA. Each outcome, failures included, goes into LaunchLog before the call
 * returns.
 */
#include <cctype>
#include <string>
#include <string_view>

#include "platform/files/Files.h"
#include "platform/kernel/KernelObject.h"
#include "platform/shell/LaunchLog.h"
#include "platform/shell/Shell.h"

namespace {

// What ShellExecute answers for a file or address it can open.
constexpr INT_PTR kOpened = 42;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The scheme of "scheme:rest" when the text is an address; a drive letter ("C:") is not a
// scheme.
std::string_view SchemeOf(std::string_view text) {
  std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return {};
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return {};
  for (std::size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return text.substr(0, colon);
}

bool IsAbsolute(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

std::string Join(std::string_view directory, std::string_view file) {
  std::string out(directory);
  if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
  out += file;
  return out;
}

enum class Verb { Open, Explore, Other };

Verb VerbOf(std::string_view verb) {
  if (verb.empty() || EqualsNoCase(verb, "open")) return Verb::Open;
  if (EqualsNoCase(verb, "explore")) return Verb::Explore;
  return Verb::Other;
}

// The outcome for a path: opened, or the error code with its last error.
INT_PTR OpenPath(const std::string& path, Verb verb) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Only a missing path keeps its own code; any other failure is reported as file not found, and
    // the last error is overwritten to match.
    DWORD error = GetLastError();
    if (error == ERROR_PATH_NOT_FOUND) return SE_ERR_PNF;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return SE_ERR_FNF;
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (verb == Verb::Explore && !folder) return SE_ERR_NOASSOC;
  return kOpened;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd) {
  plat::ShellExecuteRecord record;
  record.verb = lpOperation ? lpOperation : "";
  record.file = lpFile ? lpFile : "";
  record.parameters = lpParameters ? lpParameters : "";
  record.directory = lpDirectory ? lpDirectory : "";
  record.showCommand = nShowCmd;

  const Verb verb = VerbOf(record.verb);
  // This is a view into record.file, so it must not be used once the record has been moved into
  // the log.
  std::string_view scheme = SchemeOf(record.file);
  if (record.file.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    record.result = SE_ERR_FNF;
  } else if (!scheme.empty()) {
    record.resolved = record.file;
    const bool web = EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https");
    // A web address opens only with the open verb; explore is refused here, as it is for a plain
    // file.
    record.result = web && verb == Verb::Open ? kOpened : SE_ERR_NOASSOC;
  } else if (verb == Verb::Other) {
    record.result = SE_ERR_NOASSOC;
  } else {
    record.resolved = IsAbsolute(record.file) || record.directory.empty()
                          ? record.file
                          : Join(record.directory, record.file);
    record.result = OpenPath(record.resolved, verb);
  }
  // Sets the last error for refusals by verb, scheme or non-folder alike; the file-not-found and
  // path-not-found cases already have theirs.
  if (record.result == SE_ERR_NOASSOC) SetLastError(ERROR_NO_ASSOCIATION);
  // Taken out first because the record is given away on the next line.
  INT_PTR result = record.result;
  plat::LaunchLog::get().add(std::move(record));
  return reinterpret_cast<HINSTANCE>(result);
}
