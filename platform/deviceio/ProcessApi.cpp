/*
 * Answers CreateProcessA without running anything: it resolves the executable the call names,
 * records the launch and hands back handles to LaunchedProcess objects. A launch whose file is not
 * found is logged as well, but only a found one gets started set, ids and handles.
 */
#include "platform/deviceio/ProcessApi.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/deviceio/LaunchedProcess.h"
#include "platform/files/Files.h"
#include "platform/files/SystemFolders.h"
#include "sim/core/Clock.h"
#include "sim/process/ProcessLog.h"

namespace {

// The executable named by the command line: the first token, quoted or up to a blank.
std::string firstToken(const std::string& commandLine) {
  // A quoted token keeps its blanks: "C:\My Tools\a.exe" -x yields C:\My Tools\a.exe, while
  // without the quotes it would end at C:\My. A missing closing quote takes the rest of the line,
  // and a blank line yields an empty string.
  std::size_t i = 0;
  while (i < commandLine.size() && (commandLine[i] == ' ' || commandLine[i] == '\t')) ++i;
  if (i < commandLine.size() && commandLine[i] == '"') {
    std::size_t end = commandLine.find('"', i + 1);
    return commandLine.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  }
  std::size_t end = commandLine.find_first_of(" \t", i);
  return commandLine.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

std::string folderOf(const std::string& windowsPath) {
  // C:\Tools\a.exe gives C:\Tools; a name without a separator gives an empty string, which locate
  // skips.
  std::size_t slash = windowsPath.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : windowsPath.substr(0, slash);
}

bool hasExtension(const std::string& name) {
  // Only a dot after the last separator counts: C:\v1.2\tool has no extension, so locate appends
  // .exe to it.
  std::size_t slash = name.find_last_of("\\/");
  std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

bool isFile(const std::string& windowsPath) {
  // A directory does not count, even one named like an executable.
  DWORD attributes = GetFileAttributesA(windowsPath.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string currentDirectory() {
  char buffer[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  // When the buffer is too small the Windows call returns the size it needs, so a length that does
  // not fit gives an empty string.
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// Where the executable is, or "" when it is nowhere it would be looked for.
std::string locate(std::string name, bool searchFolders) {
  if (name.empty()) return {};
  if (!hasExtension(name)) name += ".exe";
  // A colon counts as a path part too, so C:tool is checked as given and not joined to the search
  // folders.
  const bool bare = name.find_first_of("\\/:") == std::string::npos;
  if (!bare || !searchFolders) return isFile(name) ? name : std::string();
  const std::string windows = plat::SystemFolders::windowsFolder();
  // The order matters, as the first folder holding the file wins: a tool.exe beside the running
  // program hides one in System32.
  const std::vector<std::string> folders = {folderOf(plat::ExecutablePath()), currentDirectory(),
                                            windows + "\\System32", windows};
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    std::string candidate = folder + "\\" + name;
    if (isFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                    BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
  // Checked before anything is recorded, so an invalid call leaves no log entry.
  if (!lpStartupInfo || !lpProcessInformation || (!lpApplicationName && !lpCommandLine)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  sim::ProcessLaunch launch;
  launch.tick = sim::Clock::get().tick();
  launch.applicationName = lpApplicationName ? lpApplicationName : "";
  launch.commandLine = lpCommandLine ? lpCommandLine : "";
  launch.currentDirectory = lpCurrentDirectory ? lpCurrentDirectory : "";
  launch.creationFlags = dwCreationFlags;
  // wShowWindow means something only with this flag; otherwise the launch keeps its default.
  if ((lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW) != 0) launch.showWindow = lpStartupInfo->wShowWindow;

  // An application name is taken as given (no search); a command line's first token is
  // searched for.
  std::string wanted = lpApplicationName ? std::string(lpApplicationName) : firstToken(launch.commandLine);
  // No .exe is added to an application name: "tool" must exist under exactly that name, whereas a
  // command line of "tool" can find tool.exe.
  std::string found = lpApplicationName ? (isFile(wanted) ? wanted : std::string()) : locate(wanted, true);
  // When nothing is found, the log keeps the name as it was asked for.
  launch.executable = found.empty() ? wanted : found;
  if (found.empty()) {
    sim::ProcessLog::get().append(launch);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }

  launch.started = true;
  launch.processId = sim::ProcessLog::get().nextProcessId();
  DWORD threadId = sim::ProcessLog::get().nextProcessId();
  lpProcessInformation->hProcess = plat::NewHandle(std::make_shared<plat::LaunchedProcess>(launch.processId));
  lpProcessInformation->hThread = plat::NewHandle(std::make_shared<plat::LaunchedProcess>(threadId));
  lpProcessInformation->dwProcessId = launch.processId;
  lpProcessInformation->dwThreadId = threadId;
  // The move must stay last, since the handle and the caller's process id are taken from launch
  // above.
  sim::ProcessLog::get().append(std::move(launch));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
