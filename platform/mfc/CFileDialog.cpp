/*
 * Wraps the system's Open dialog. The constructor points m_ofn at the object's own buffers and
 * strings, DoModal passes it to GetOpenFileNameA, and the getters cut up the chosen path by the
 * offsets that call wrote back. They therefore describe a choice only after DoModal has returned
 * IDOK. Callers may adjust m_ofn before DoModal, but buffers they put there must outlive the
 * getters' use.
 */
#include "platform/mfc/CFileDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/AfxGlobals.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

namespace {

// The framework's filter text as the dialog's list of NUL-terminated pairs, ended by an
// empty string whatever the caller's text ended with.
std::string FilterList(LPCTSTR text) {
  if (text == nullptr || *text == '\0') return {};
  std::string list(text, strnlen(text, 32 * 1024));
  std::replace(list.begin(), list.end(), '|', '\0');
  // Closes the last string and the list: "Text|*.txt" becomes Text, NUL, *.txt, NUL, NUL. A text
  // that already ended in bars just gets spare NULs.
  list.append(2, '\0');
  return list;
}

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog),
      m_strDefExt(lpszDefExt != nullptr ? lpszDefExt : ""),
      m_strFilter(FilterList(lpszFilter)) {
  m_pParentWnd = pParentWnd;
  m_ofn.lStructSize = sizeof(m_ofn);
  m_ofn.lpstrFile = m_szFileName;
  m_ofn.nMaxFile = sizeof(m_szFileName);
  m_ofn.lpstrFileTitle = m_szFileTitle;
  m_ofn.nMaxFileTitle = sizeof(m_szFileTitle);
  // Stays null when the caller gave no extension, so the dialog appends none.
  m_ofn.lpstrDefExt = lpszDefExt != nullptr ? m_strDefExt.c_str() : nullptr;
  m_ofn.lpstrFilter = m_strFilter.empty() ? nullptr : m_strFilter.data();
  m_ofn.Flags = dwFlags | OFN_EXPLORER;
  if (lpszFileName != nullptr) {
    // Leaves room for the terminator: with MAX_PATH at 260, up to 259 characters are kept and a
    // longer name is cut.
    const size_t n = strnlen(lpszFileName, sizeof(m_szFileName) - 1);
    std::memcpy(m_szFileName, lpszFileName, n);
    m_szFileName[n] = '\0';
  }
}

INT_PTR CFileDialog::DoModal() {
  if (!m_bOpenFileDialog) return IDCANCEL;
  CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
  m_ofn.hwndOwner = owner != nullptr ? owner->GetSafeHwnd() : nullptr;
  return ::GetOpenFileNameA(&m_ofn) ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
  if (m_ofn.lpstrFile == nullptr) return CString();
  return CString(std::string_view(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile)));
}

CString CFileDialog::GetFileName() const {
  const CString path = GetPathName();
  if (m_ofn.nFileOffset > path.GetLength()) return CString();
  return path.Mid(m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
  const CString path = GetPathName();
  // 0 (a name ending in its dot) and the terminator's offset both mean no extension.
  if (m_ofn.nFileExtension == 0 || m_ofn.nFileExtension >= path.GetLength()) return CString();
  return path.Mid(m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
  const CString name = GetFileName();
  const int dot = name.ReverseFind('.');
  // A dot in first place belongs to the name, so ".profile" stays whole; "a.tar.gz" gives "a.tar".
  return dot > 0 ? name.Left(dot) : name;
}
