// Runs the real program in-process on a scenario, headless, under the virtual clock, and lets
// a test advance time, post messages and look at windows, timers, the registry and files.
// One harness per process: use it inside testsupport::RunInFreshProcess.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Platform.h"
#include "sim/core/Clock.h"

namespace testsupport {

class ProgramHarness {
 public:
  // A new machine root in a temporary folder, the scenario, and the virtual clock.
  explicit ProgramHarness(nlohmann::json scenario);
  // On a machine root that another process of the test uses too; it is left in place.
  ProgramHarness(nlohmann::json scenario, std::filesystem::path sharedRoot);
  // A new temporary folder that other users may enter (for tests across users).
  static std::filesystem::path MakeSharedRoot();
  ~ProgramHarness();
  ProgramHarness(const ProgramHarness&) = delete;
  ProgramHarness& operator=(const ProgramHarness&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Files by their Windows path (the program INI is ProgramIniPath()).
  static std::string ProgramIniPath();
  void WriteFile(const std::string& windowsPath, const std::string& content);
  std::optional<std::string> ReadFile(const std::string& windowsPath);

  // Starts the program with this command line (without the program name) and returns once
  // the machine is idle: the program is resident in its main loop, or it has ended.
  void Start(const std::string& arguments = "");
  // Work done on the program's own thread right before it starts and right after it has
  // ended (a display is opened and closed on the thread it serves). Set before Start.
  void AroundProgram(std::function<void()> before, std::function<void()> after);
  bool Running() const;
  // The program's exit code once it has ended.
  int ExitCode() const { return exitCode_; }

  void Advance(sim::Millis ms) { sim::Clock::get().advance(ms); }
  void Idle() { sim::Clock::get().runUntilIdle(); }

  HWND Controller() const { return FindWindowA(NULL, "HideDlg"); }
  // Posts from outside the program and waits until it has handled everything.
  void Post(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void Command(UINT id) { Post(Controller(), WM_COMMAND, id, 0); }
  // Sends from a short-lived thread of its own (the test's thread must not own a message
  // queue, or the machine would never be idle) and waits until everything is handled.
  LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  std::string DlgItemText(HWND dialog, int id);

  // Ends the program through the tray menu's Exit, or WM_QUIT when that does not end it.
  void Stop();

  // Runs body on a UI thread of its own (a modal dialog without the program, say) that counts
  // for the clock from before it starts until it ends, and returns once the machine is idle:
  // the dialog waits for input, or body has ended. Join it with JoinUiThread.
  void StartUiThread(std::function<void()> body);
  void JoinUiThread();

 private:
  void Boot(nlohmann::json scenario);

  std::filesystem::path root_;
  bool ownsRoot_ = true;
  std::thread ui_;
  std::thread extraUi_;
  std::function<void()> beforeProgram_;
  std::function<void()> afterProgram_;
  bool started_ = false;
  bool finished_ = false;
  int exitCode_ = -1;
};

}  // namespace testsupport
