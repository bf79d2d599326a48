/*
 * Forks and execs the program with an environment prepared beforehand, then follows it by polling:
 * its window list file shows when it is ready, and a non-blocking waitpid shows when it has ended.
 * Whichever poll collects the child sets reaped_, which keeps the destructor from killing or
 * waiting for a pid that is no longer its own. RunToEnd strings start, wait and stderr together
 * for runs that end by themselves, and StoredFiles takes a snapshot of a root that can be compared
 * with another.
 */
#include "tests/app/RunningProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace apptest {
namespace {

// A file that cannot be opened reads as an empty string, so callers can poll for one that does not
// exist yet.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Numbers the stderr files, so that two runs on the same root, even at the same time, do not
// overwrite each other's.
int g_runs = 0;

}  // namespace

RunningProgram::RunningProgram(const std::filesystem::path& root, const std::vector<std::string>& arguments,
                               const std::string& xDisplay)
    : root_(root) {
  stderrFile_ = root.string() + ".stderr-" + std::to_string(++g_runs);
  // Everything the child needs is made before the fork: after it, only calls that are safe
  // in a copy of a threaded process.
  std::vector<std::string> env;
  // The test's own settings must not leak into the child or stand beside the values added below.
  // Each name is matched with its equals sign at the start of the entry, so a longer name with the
  // same beginning is kept. The goto leaves the inner loop and skips the push_back.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    for (const char* dropped : {"SKYLET_MACHINE=", "SKYLET_DISPLAY=", "SKYLET_SCENARIO=", "SKYLET_SCREENSHOTS=", "DISPLAY="}) {
      if (entry.rfind(dropped, 0) == 0) goto next;
    }
    env.push_back(entry);
  next:;
  }
  env.push_back("SKYLET_MACHINE=" + root.string());
  if (xDisplay.empty()) {
    env.push_back("SKYLET_DISPLAY=headless");
  } else {
    env.push_back("SKYLET_DISPLAY=x11");
    env.push_back("DISPLAY=" + xDisplay);
  }
  // These pointers lead into the strings of env, so env must not grow or change from here until
  // execve. The same holds for copy and argv.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = arguments;
  std::string program = SKYLET_PROGRAM;
  std::vector<char*> argv;
  argv.push_back(program.data());
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errPath = stderrFile_.string();
  sigset_t none;
  sigemptyset(&none);
  pid_ = ::fork();
  if (pid_ == 0) {
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDWR);
    // 92 means that a file could not be opened, 91 that execve failed. _exit ends the child
    // without running the exit handlers it inherited from the test.
    if (err < 0 || null < 0) ::_exit(92);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(err, 2);
    // The test's own signal mask is not the program's.
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(91);
  }
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  std::error_code ec;
  std::filesystem::remove(stderrFile_, ec);
}

std::filesystem::path RunningProgram::WindowList() const {
  return root_ / "run" / "windows" / (std::to_string(pid_) + ".txt");
}

std::filesystem::path RunningProgram::Socket() const {
  return root_ / "run" / "sockets" / (std::to_string(pid_) + ".sock");
}

bool RunningProgram::WaitUntilResident(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // The tab and the newline make this match the whole last field of a line, not part of a longer
    // name.
    if (ReadAll(WindowList()).find("\tHideDlg\n") != std::string::npos) return true;
    int status = 0;
    // An early end is noticed here instead of at the deadline. The status is not kept, so a later
    // Wait returns -1.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void RunningProgram::Signal(int signal) { ::kill(pid_, signal); }

int RunningProgram::Wait(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!reaped_) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      return status;
    }
    // On a timeout the child keeps running: a caller may signal it and wait again, and the
    // destructor kills it if it is never reaped.
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

std::string RunningProgram::Stderr() const { return ReadAll(stderrFile_); }

FinishedRun RunToEnd(const std::filesystem::path& root, const std::vector<std::string>& arguments, int seconds) {
  RunningProgram run(root, arguments);
  FinishedRun out;
  out.status = run.Wait(seconds);
  // Must be read before run goes out of scope, since its destructor removes the file.
  out.err = run.Stderr();
  return out;
}

std::vector<std::pair<std::string, std::string>> StoredFiles(const std::filesystem::path& root) {
  std::vector<std::pair<std::string, std::string>> out;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string relative = std::filesystem::relative(it->path(), root, ec).string();
    // The registry prefix also covers registry.db-wal and registry.db-shm.
    if (relative.rfind("run/", 0) == 0 || relative.rfind("registry.db", 0) == 0) continue;
    out.emplace_back(relative, ReadAll(it->path()));
  }
  // Directory order is unspecified; sorting makes two snapshots comparable with ==.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace apptest
