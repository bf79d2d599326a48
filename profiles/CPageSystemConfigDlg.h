// The "General Config" tab of the profile editor: profile name, SSID, network type, power
// save, preamble, ad hoc channel, the RTS and fragmentation thresholds and the transmit power
// step. The openers prepare it for a new profile, a scanned network or a stored profile; the
// editor reads its members when it saves.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

inline constexpr int kRtsThresholdMax = 2347;
inline constexpr int kFragThresholdMin = 256;
inline constexpr int kFragThresholdMax = 2346;
inline constexpr int kProfileNameMaxCharacters = 32;

class CPageSystemConfigDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_SYSTEM_CONFIG };

  explicit CPageSystemConfigDlg(CWnd* pParent = NULL);

  int AdhocMode = 1;
  CString ProfileName;
  CString Ssid;
  CString Channel;
  int NetworkType = 0;  // 1 infrastructure, 0 ad hoc
  int Preamble = 0;     // 0 auto, 1 long
  int AcPowerCam = 0;
  int PowerSave = 0;  // 0 CAM, 1 PSM
  int TxPower = 0;    // Auto, 100%, 75 %, 50 %, 25 %, 10 %, Lowest
  BOOL UseRts = 0;
  int m_nRtsSliderPos = kRtsThresholdMax;
  BOOL UseFrag = 0;
  int m_nFragSliderPos = kFragThresholdMax;
  int m_nRtsEditValue = kRtsThresholdMax;
  int m_nFragEditValue = kFragThresholdMax;
  int RtsThreshold = kRtsThresholdMax;
  int FragThreshold = kFragThresholdMax;

  void SetDefaults();
  void InitForNewProfile();
  void InitFromScanEntry();
  void InitForEditProfile();
  void FillChannelCombo();
  void SyncChannelText();
  void OnInfrastructure();
  void OnAdhoc();
  void SelectPreamble(int preamble);
  void SelectTxPower(int step);
  // The older threshold group follows its check boxes: unchecked puts the maximum back.
  void ApplyOldThresholdGroup();

  CComboBoxSuper m_comboSsid;
  CComboBoxSuper m_comboChannel;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  // Fills the SSID list from a copy of the current scan list; returns the last item whose
  // text equals Ssid (-1 when none) and the number of items.
  int FillSsidList(int* count);
  void OnPowerSaveChanged();
  void OnThresholdChanged(UINT id);
  void OnOldThresholdChanged(UINT id);
  void ShowChannelAndPreamble(BOOL adhoc);
  BOOL ChannelListShown() const;
  CWnd* EditorSecurity8021XBox() const;
  void ClickEditorTab(int id) const;

  CSmartEdit m_editName;
  CComboBoxSuper m_comboNetworkType;
  CComboBoxSuper m_comboPowerSave;
  CComboBoxSuper m_comboPreamble;
  CSmartEdit m_editRts;
  CSmartEdit m_editFrag;
  CSpinButtonCtrl m_spinRts;
  CSpinButtonCtrl m_spinFrag;
  CSmartEdit m_editOldRts;
  CSmartEdit m_editOldFrag;
  CButtonST m_btnNetworkType;
  CButtonST m_btnTxPower;
  CButtonST m_btnPreamble;
  BOOL m_bReplacingThreshold = FALSE;
};
