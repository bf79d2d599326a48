// A dialog from a template: modal (DoModal, through the window manager's modal loop) or
// modeless (Create). The dialog's own procedure is the window manager's dialog manager,
// reached through DefWindowProc; WM_INITDIALOG arrives at the virtual OnInitDialog.
#pragma once

#include "platform/mfc/CWnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless creation from the program's template (or one built in code).
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modal run: the EndDialog result, or -1 when the dialog could not be created or the
  // loop ended without EndDialog (WM_QUIT, destruction).
  virtual INT_PTR DoModal();
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);

  virtual BOOL OnInitDialog();
  virtual void OnSetFont(CFont* pFont);
  virtual void OnOK();
  virtual void OnCancel();
  void EndDialog(int nResult);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  BOOL IsDialogMessage(LPMSG lpMsg);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  UINT m_nIDHelp = 0;
  LPCTSTR m_lpszTemplateName = nullptr;  // MAKEINTRESOURCE(id) for numbered templates
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
  LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  // The template of this dialog, or NULL when there is none.
  LPCDLGTEMPLATE FindTemplate() const;
  // Creates the window (attached before its first message) with AfxDlgProc.
  BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd);
};

// The dialog procedure of every framework dialog: hands WM_INITDIALOG to OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
