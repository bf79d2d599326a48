// The Advanced page: wireless mode, country region, start with Windows and the radio
// settings applied with them.
#pragma once

#include "advanced/TransmitSettings.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "mainwnd/httable/CHTTable.h"
#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"
#include "res/resource.h"

// The country chosen on this page; the About page shows it.
extern CString g_strCountryName;
// The selections of the 2.4 GHz and 5 GHz region combos and of the mode combo when last
// applied, and the country combo's selection (stored as "CountryIndex").
extern int g_nAdvBgRegionSel;
extern int g_nAdvABandRegionSel;
extern int g_nAdvModeSel;
extern int g_nAdvCountrySel;
extern int g_nAdvCountryIndexAtLoad;
// The last WMM radio clicked (1 Enable) and "WMMCapable" as loaded.
extern BOOL g_bAdvWmmOn;
extern int g_nAdvWmmState;

// The MCS choices: "Auto" stands for 33.
CString McsText(int mcs);
int McsFromText(LPCSTR text);

class CPageAdvanceDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_ADVANCE };

  explicit CPageAdvanceDlg(CWnd* pParent = NULL);

  // The page's state, exchanged with its controls.
  CString m_strWirelessMode = "802.11 A/B/G mix";
  int m_nBgProtection = 0;  // 0 AUTO, 1 ON, 2 OFF
  int m_nTxRateIndex = 0;
  int m_nTxBurst = 0;
  int m_nTcpWindowTuning = 0;
  int m_nFastRoaming = 0;
  int m_nRoamingThreshold = -70;
  int m_nAppliedBgRegion = 0;
  int m_nAppliedARegion = 0;
  int m_nPendingBgRegion = 0;
  int m_nPendingARegion = 0;
  int m_nCcx = 0;
  int m_nCckm = 0;
  int m_nRadioMeasurements = 0;
  int m_nNonServing = 0;
  int m_nNonServingLimit = 250;
  int m_nQos = 0;
  int m_nShowAuthStatus = 0;
  // The HT choices start where the controller's transmit word starts without a stored value.
  int m_nStbc = 1;
  int m_nBandwidth = 1;
  int m_nGuardInterval = 1;
  int m_nHtMode = 0;
  int m_nExtChannel = 0;
  CString m_strMcs = "Auto";
  CHTTable m_HtTable;
  BOOL m_bAdapterReady = TRUE;
  int m_nCountryIndex = 91;
  int m_nWmmRadio = 1;  // 0 Enable, 1 Disable
  int m_nAutostart = 0;
  BOOL m_bInitialising = TRUE;

  // APPLY (see CPageAdvanceApply.cpp).
  afx_msg void OnApply();
  BOOL SaveSettings();
  void ApplyToDriver();
  void ForceWmmForHtModes();
  void RememberConnection();
  void RestoreConnection();
  void RefreshOpenSystemConfigTab();

  void LoadSettings();
  void UpdateEnableStates(BOOL fromControls);
  void HideHtControls(BOOL force, int mode);
  void ShowTxRate(int variant);
  void FillMcsCombo(LPCSTR text);
  void FillCountryAndRegionLists();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnWirelessModeChanged();
  afx_msg void OnCountryChanged();
  afx_msg void OnBgRegionChanged();
  afx_msg void OnHtRateChoice();
  afx_msg void OnHtChoice();
  afx_msg void OnProtectionAuto();
  afx_msg void OnProtectionOn();
  afx_msg void OnProtectionOff();
  afx_msg void OnCcxClicked();
  afx_msg void OnRadioMeasurementsClicked();
  afx_msg void OnNonServingClicked();
  afx_msg void OnFastRoamingClicked();
  afx_msg void OnWmmEnable();
  afx_msg void OnWmmDisable();
  afx_msg void OnAutostartClicked();
  DECLARE_MESSAGE_MAP()

 private:
  void SetProtection(int protection);
  void FillTxRateCombo(int mode);
  void SelectMcsFromCombo();
  void ApplyFortyMHzRule(LPCSTR channelText);
  void SwitchWmm(BOOL on);
  HtChoices CurrentHtChoices() const;
  CcxChoices CurrentCcxChoices() const;
  void TakeCcxChoices(const CcxChoices& c);

  CComboBoxSuper m_cbMode;
  CComboBoxSuper m_cbTxRate;
  CComboBoxSuper m_cbCountry;
  CComboBoxSuper m_cbBgRegion;
  CComboBoxSuper m_cbARegion;
  CComboBoxSuper m_cbMcs;
  CShadeButtonST m_btnApply;
  CShadeButtonST m_btnProtection;
  CSeparator m_Separator;

  // TCP window tuning as loaded: APPLY touches the TCP/IP values only when the user changed it.
  int m_nTcpWindowTuningAtLoad = 0;

  // The connection a mode change takes down and makes again.
  BOOL m_bRemembered = FALSE;
  int m_nRememberedMode = 0;
  WCHAR m_szRememberedProfile[WLAN_MAX_NAME_LENGTH] = {0};
  int m_nRememberedBssType = 1;
  NDIS_802_11_SSID m_RememberedSsid = {};
};
