// The program's main window: a modeless dialog owned by the controller. Its upper part is the
// page bar over the page area, both inside one page host; its lower part is a drawer showing
// one of eleven panes. It carries the radio switch and the help button, and scrolls the bar
// when not every button fits.
#pragma once

#include <array>

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CTabDialog;
class CLinkStatusDlg;
class CPageSiteSurveyDlg;
class CPageProfileDlg;
class CPageAdvanceDlg;
class CPageWMMDlg;
class CPageWPSDlg;
class CPageSSODlg;
class CPage80211nSettingDlg;
class CPageAboutDlg;
class CHiddenSsidDlg;
class CProfileEditorDlg;
class CSecurityEditorDlg;
class CAPDetailInfoDlg;
class CAuthenStatusDlg;
class CPageWPSProfile;
class CInvalidIDPW;
class CPeapSettingDlg;
class CAddBlockAckDlg;
class CDeleteBlockAckDlg;

extern BOOL g_bMainDlgClosing;
extern BOOL g_bLowerPaneOpen;
extern BOOL g_bTabSwitchOnce;
// The site survey's Show dBm box; the link status view reads it too.
extern BOOL g_bShowDbm;

// The drawer's panes by the index CHideDlg::ShowLowerPane takes.
enum LowerPane {
  kPaneLinkStatus = 0,
  kPaneHiddenSsid = 1,
  kPaneProfileEditor = 2,
  kPaneSecurityEditor = 3,
  kPaneApDetail = 4,
  kPaneAuthenStatus = 5,
  kPaneWpsProfile = 6,
  kPaneInvalidIdPw = 7,
  kPanePeapSetting = 8,
  kPaneAddBlockAck = 9,
  kPaneDeleteBlockAck = 10,
  kLowerPaneCount = 11,
};

class CSkylet2007Dlg : public CDialog {
 public:
  enum { IDD = IDD_MAIN_DIALOG };

  explicit CSkylet2007Dlg(CWnd* pParent = NULL);
  ~CSkylet2007Dlg() override;

  BOOL OnInitDialog() override;

  // Opens the drawer when closed and closes it when open.
  void ToggleLowerPane();
  // The More/Less button's face for the drawer's state.
  void ShowMoreLessState(BOOL lowerPaneOpen);
  void OnBnClickedScrollLeft();
  void OnBnClickedScrollRight();
  void OnBnClickedRadio();
  void OnBnClickedHelp();
  void UpdateWmmButton();
  void OnStatusTick();
  void Update11nButton();
  // The logon component reports itself installed, for an administrator.
  static BOOL IsSsoInstalled();
  // Destroys the windows of the bar, the pages and the panes before the main window goes, in
  // the order the destructor deletes them.
  void DestroyPages();

  // Windows that other code reaches: NULL unless the window exists.
  CPageSiteSurveyDlg* GetSiteSurveyPage() const;
  CPageWPSDlg* GetWpsPage() const;
  CPageProfileDlg* GetProfilePage() const;
  CWnd* GetLowerPane(int index) const;
  CShadeButtonST* GetProfileBarButton() const { return m_pBtnProfile; }
  CShadeButtonST* GetStatusBarButton() const { return m_pBtnStatus; }
  BOOL IsLowerPaneWindow(HWND hwnd) const;

  // Owned here; other code uses these directly (nulled whenever an object could not be made).
  CTabDialog* m_pTabHost = NULL;
  CPageProfileDlg* m_pProfilePage = NULL;
  CPageSiteSurveyDlg* m_pNetworkPage = NULL;
  CPageAdvanceDlg* m_pAdvancedPage = NULL;
  CPageWMMDlg* m_pWmmPage = NULL;
  CPageWPSDlg* m_pWpsPage = NULL;
  CPage80211nSettingDlg* m_p80211nPage = NULL;
  CPageAboutDlg* m_pAboutPage = NULL;
  CLinkStatusDlg* m_pStatusPage = NULL;
  CLinkStatusDlg* m_pLinkStatusPane = NULL;
  CHiddenSsidDlg* m_pHiddenSsidPane = NULL;
  CProfileEditorDlg* m_pProfileEditorPane = NULL;
  CSecurityEditorDlg* m_pSecurityEditorPane = NULL;
  CAPDetailInfoDlg* m_pApDetailPane = NULL;
  CAuthenStatusDlg* m_pAuthenStatusPane = NULL;
  CPageWPSProfile* m_pWpsProfilePane = NULL;
  CInvalidIDPW* m_pInvalidIdPwPane = NULL;
  CPeapSettingDlg* m_pPeapSettingPane = NULL;
  CAddBlockAckDlg* m_pAddBlockAckPane = NULL;
  CDeleteBlockAckDlg* m_pDeleteBlockAckPane = NULL;
  CPageSSODlg* m_pSsoPage = NULL;
  CShadeButtonST* m_pBtnScrollLeft = NULL;
  CShadeButtonST* m_pBtnProfile = NULL;
  CShadeButtonST* m_pBtnNetwork = NULL;
  CShadeButtonST* m_pBtnAdvanced = NULL;
  CShadeButtonST* m_pBtnStatus = NULL;
  CShadeButtonST* m_pBtnWmm = NULL;
  CShadeButtonST* m_pBtnWps = NULL;
  CShadeButtonST* m_pBtn80211n = NULL;
  CShadeButtonST* m_pBtnAbout = NULL;
  CShadeButtonST* m_pBtnSso = NULL;
  CShadeButtonST* m_pBtnRadio = NULL;
  CShadeButtonST* m_pBtnHelp = NULL;
  CShadeButtonST* m_pBtnScrollRight = NULL;
  CShadeButtonST m_btnMoreLess;
  CFont m_barFont;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL CreateChildDialogs();
  BOOL CreateButtonBar();
  void LayoutButtonBar();

  afx_msg void OnMoreLess();
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 public:
  // The bar and the drawer as tables (defined beside the code that walks them).
  struct BarEntry;
  struct PaneEntry;
  static const BarEntry kBar[13];
  static const PaneEntry kPanes[kLowerPaneCount];

 private:
  void ShiftBar(int delta);
  // The bar buttons in registration order (= initial bar position).
  std::array<CShadeButtonST*, 13> BarButtons() const;
  void DeleteChildren();
  BOOL StillOpen(HWND self) const;
};
