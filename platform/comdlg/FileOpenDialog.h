// The open dialog while it is up: the folder on show, the patterns its list answers to, and
// what the user's Open means (enter a folder, filter by a typed wildcard, or choose a file).
#pragma once

#include <string>
#include <vector>

#include "platform/comdlg/CommDlg.h"
#include "platform/comdlg/FileFilter.h"
#include "platform/comdlg/FolderListing.h"
#include "platform/user/User.h"

namespace comdlg {

class FileOpenDialog {
 public:
  // ofn was checked by the caller (size, lpstrFile and nMaxFile present).
  explicit FileOpenDialog(OPENFILENAMEA& ofn);

  // Runs modal on the calling thread. TRUE with ofn filled when a file was chosen; FALSE
  // otherwise, with error() 0 for a cancel.
  BOOL Run();
  DWORD error() const { return error_; }

 private:
  static INT_PTR CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  void OnInitDialog(HWND hwnd);
  void OnCommand(int id, int code);
  void OnOk();
  void OnTypeChosen();
  void OpenEntry(int index);
  void OpenTyped(const std::string& typed);
  void Accept(const std::string& path);
  void ShowFolder(const std::string& folder);
  void FillList();
  void FitScrollBar(HWND list);
  void FillTypes();
  void Warn(const std::string& text);
  int Selection() const;
  std::string ItemText(int id) const;
  std::string DefaultExtension() const;

  OPENFILENAMEA& ofn_;
  std::string caption_;
  FileFilter filter_;
  HWND hwnd_ = nullptr;
  std::string folder_;
  std::vector<std::string> patterns_;  // what the list answers to now
  bool typedPattern_ = false;          // patterns_ came from the name, not the type
  DWORD typeIndex_ = 1;
  std::string startName_;
  std::vector<FolderEntry> entries_;   // in the list's order
  DWORD error_ = 0;
};

}  // namespace comdlg
