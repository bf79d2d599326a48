#include "mainwnd/CMessageBoxDlg.h"

#include "res/resource.h"

namespace {

constexpr UINT kOkCaption = 2132;

}  // namespace

IMPLEMENT_DYNAMIC(CMessageBoxDlg, CDialog)

BEGIN_MESSAGE_MAP(CMessageBoxDlg, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMessageBoxDlg::CMessageBoxDlg(CWnd* pParent) : CDialog(IDD_MESSAGE_BOX, pParent) {}

void CMessageBoxDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_MESSAGE_TEXT, m_strText);
}

BOOL CMessageBoxDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString caption;
  if (caption.LoadString(kOkCaption)) SetDlgItemText(IDOK, caption);
  // On the owner when it is on screen, else on the screen.
  CWnd* owner = GetOwner();
  if (owner && owner->IsWindowVisible()) CenterWindow(owner);
  else CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
  return TRUE;
}

void CMessageBoxDlg::OnOK() {
  EndDialog(IDOK);
  CDialog::OnOK();
}

// Closing the box any other way (the system menu's close, its owner going) answers IDCANCEL;
// a box that already ended keeps its result.
void CMessageBoxDlg::OnDestroy() {
  if (m_nFlags & WF_CONTINUEMODAL) EndDialog(IDCANCEL);
  CDialog::OnDestroy();
}
