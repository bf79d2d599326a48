// The framework's file dialog: m_ofn set up from the constructor's arguments, run with
// DoModal, the choice read back with GetPathName and friends.
//
// The filter is the framework's text, "Description|pattern;pattern|...||"; text without any
// '|' is one description that lists every file. Only the open dialog is there: a save
// dialog (bOpenFileDialog FALSE) is refused, DoModal answering IDCANCEL, since nothing in the
// program saves through one.
#pragma once

#include <string>

#include "platform/comdlg/CommDlg.h"
#include "platform/mfc/CDialog.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                       LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // IDOK when a file was chosen, IDCANCEL otherwise (CommDlgExtendedError() tells a failure
  // from a cancel).
  INT_PTR DoModal() override;

  CString GetPathName() const;   // "C:\folder\name.pac"
  CString GetFileName() const;   // "name.pac"
  CString GetFileExt() const;    // "pac"
  CString GetFileTitle() const;  // "name"

  OPENFILENAME m_ofn{};

 private:
  BOOL m_bOpenFileDialog;
  std::string m_strDefExt;
  std::string m_strFilter;  // the framework's text with each '|' turned into a NUL
  CHAR m_szFileName[MAX_PATH]{};
  CHAR m_szFileTitle[64]{};
};
