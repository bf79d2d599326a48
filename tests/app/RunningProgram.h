// The built program run as a child process on a machine root of the test's own, headless (or
// on a given X server), on the real clock: started, waited for until its controller is listed, sent signals, reaped.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

class RunningProgram {
 public:
  // Starts the program with these arguments; its stderr goes to a file beside the root
  // (outside it, so the root holds only what the program keeps). With an X display's name it
  // runs on that server instead of headless.
  RunningProgram(const std::filesystem::path& root, const std::vector<std::string>& arguments,
                 const std::string& xDisplay = "");
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  pid_t pid() const { return pid_; }
  // True once the program's window list names its controller: it runs its main loop.
  bool WaitUntilResident(int seconds = 60);
  void Signal(int signal);
  // The wait status, or -1 when the program did not end in time (it is then killed).
  int Wait(int seconds = 60);
  std::string Stderr() const;
  // The run files this process keeps while it runs.
  std::filesystem::path WindowList() const;
  std::filesystem::path Socket() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path stderrFile_;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// Runs the program to its end; the wait status and its stderr.
struct FinishedRun {
  int status = -1;
  std::string err;
};
FinishedRun RunToEnd(const std::filesystem::path& root, const std::vector<std::string>& arguments,
                     int seconds = 120);

// The bytes of every file under the folder, by relative path, leaving out what only lives
// while a process runs (run/) and the registry (its database is rewritten by any start).
std::vector<std::pair<std::string, std::string>> StoredFiles(const std::filesystem::path& root);

}  // namespace apptest
