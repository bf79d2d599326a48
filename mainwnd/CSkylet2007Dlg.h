// The program's main window: a modeless dialog owned by the controller.
#pragma once

#include "platform/Platform.h"

extern BOOL g_bMainDlgClosing;
extern BOOL g_bLowerPaneOpen;
extern BOOL g_bTabSwitchOnce;

class CSkylet2007Dlg : public CDialog {
 public:
  explicit CSkylet2007Dlg(CWnd* pParent = NULL);
  ~CSkylet2007Dlg() override;

  BOOL OnInitDialog() override;

  // Closes the drawer when it is open and opens it when closed.
  void ToggleLowerPane();
  // The More/Less button's face for the drawer's state.
  void ShowMoreLessState(BOOL lowerPaneOpen);
  void UpdateWmmButton();
  void OnStatusTick();
  // Destroys the windows of the pages, before the main window goes.
  void DestroyPages();

  CWnd* GetSiteSurveyPage() const { return m_pSiteSurveyPage; }
  CWnd* GetWpsPage() const { return m_pWpsPage; }
  CWnd* GetProfilePage() const { return m_pProfilePage; }

 protected:
  afx_msg void OnMoreLess();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pSiteSurveyPage = NULL;
  CWnd* m_pWpsPage = NULL;
  CWnd* m_pProfilePage = NULL;
  CString m_strMoreLessText;
  UINT m_nMoreLessIcon = 0;
};
