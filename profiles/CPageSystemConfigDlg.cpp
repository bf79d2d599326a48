/*
 * Edits a profile's general settings and adapts the page to the network type. The Init functions
 * fill the members, run the same handlers that a user's choice runs and then push the members to
 * the controls with UpdateData(FALSE). OnCommand routes menu picks and control notifications to
 * those handlers, some of which also reach into the surrounding editor to change its security tab
 * or click a tab button. The ad hoc channel list depends on NetworkType and AdhocMode, so both
 * must be set before it is filled. m_bReplacingThreshold keeps the threshold handlers from
 * reacting to texts the page writes itself.
 */
#include "profiles/CPageSystemConfigDlg.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "controls/CShadeButtonST.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"
#include "mainwnd/SurveyRows.h"
#include "profiles/AllowedChannels.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CProfileEditorDlg.h"

namespace {

constexpr UINT kInfrastructureText = 121;
constexpr UINT kAdhocText = 120;
constexpr std::array<const char*, 7> kTxPowerCaptions = {"Auto", "100%", "75 %", "50 %",
                                                         "25 %", "10 %", "Lowest"};
// Runs parallel to kTxPowerCaptions: the shared index is the step kept in TxPower. IDM_SYS_TX_50
// is at index 3, so it selects step 3 and the caption "50 %". Change both arrays together.
constexpr std::array<UINT, 7> kTxPowerCommands = {IDM_SYS_TX_AUTO, IDM_SYS_TX_100, IDM_SYS_TX_75,
                                                  IDM_SYS_TX_50, IDM_SYS_TX_25, IDM_SYS_TX_10,
                                                  IDM_SYS_TX_LOWEST};
// Channels of the 5 GHz list that are never offered.
constexpr std::array<int, 4> kUnofferedChannels = {34, 38, 42, 46};
constexpr int kChannelBufferBytes = 64;

// Labels with their captions; the threshold and power-save labels are shown only for the
// families that have those settings.
struct LabelCaption {
  int id;
  UINT stringId;
};
constexpr LabelCaption kLabels[] = {
    {IDC_SYS_NAME_LABEL, 39},        {IDC_SYS_SSID_LABEL, 40},       {IDC_SYS_POWER_SAVE_LABEL, 6259},
    {IDC_SYS_NETWORK_TYPE_LABEL, 44}, {IDC_SYS_TX_POWER_LABEL, 6260}, {IDC_SYS_PREAMBLE_LABEL, 2161},
    {IDC_SYS_CHANNEL_LABEL, 41},     {IDC_SYS_RTS_LABEL, 164},       {IDC_SYS_FRAG_LABEL, 165},
};

bool HasRadioSettings() { return g_nChipFamily == 7 || g_nChipFamily == 8; }

void Show(CWnd* dialog, int id, BOOL show) {
  if (CWnd* control = dialog->GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void Enable(CWnd* dialog, int id, BOOL enable) {
  if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(enable);
}

// The editor is two levels up: the tab's parent is a host window and the host's parent is the
// editor. The result is NULL when either is missing or the outer window is of another class, so
// callers test it.
CProfileEditorDlg* EditorOf(const CWnd* tab) {
  CWnd* host = tab->GetParent();
  return dynamic_cast<CProfileEditorDlg*>(host != NULL ? host->GetParent() : NULL);
}

CPageSiteSurveyDlg* SurveyPage() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  return main != NULL ? main->GetSiteSurveyPage() : NULL;
}

// Gives an empty string when there is no main window or no profile page to make up the name.
CString NewProfileName() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CPageProfileDlg* page = main != NULL ? main->GetProfilePage() : NULL;
  CString name;
  if (page != NULL) page->MakeNewProfileName(name);
  return name;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageSystemConfigDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPageSystemConfigDlg::CPageSystemConfigDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// NetworkType, Preamble and TxPower are not exchanged here. Their handlers set the member and the
// control together, so UpdateData neither reads a change of them nor shows one; use
// OnInfrastructure, OnAdhoc, SelectPreamble and SelectTxPower instead.
void CPageSystemConfigDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SYS_NAME, m_editName);
  DDX_Control(pDX, IDC_SYS_SSID, m_comboSsid);
  DDX_Control(pDX, IDC_SYS_NETWORK_TYPE, m_comboNetworkType);
  DDX_Control(pDX, IDC_SYS_POWER_SAVE, m_comboPowerSave);
  DDX_Control(pDX, IDC_SYS_PREAMBLE, m_comboPreamble);
  DDX_Control(pDX, IDC_SYS_CHANNEL, m_comboChannel);
  DDX_Control(pDX, IDC_SYS_RTS, m_editRts);
  DDX_Control(pDX, IDC_SYS_FRAG, m_editFrag);
  DDX_Control(pDX, IDC_SYS_RTS_SPIN, m_spinRts);
  DDX_Control(pDX, IDC_SYS_FRAG_SPIN, m_spinFrag);
  DDX_Control(pDX, IDC_SYS_OLD_RTS_EDIT, m_editOldRts);
  DDX_Control(pDX, IDC_SYS_OLD_FRAG_EDIT, m_editOldFrag);
  DDX_Control(pDX, IDC_SYS_NETWORK_TYPE_BUTTON, m_btnNetworkType);
  DDX_Control(pDX, IDC_SYS_TX_POWER_BUTTON, m_btnTxPower);
  DDX_Control(pDX, IDC_SYS_PREAMBLE_BUTTON, m_btnPreamble);
  DDX_Text(pDX, IDC_SYS_NAME, ProfileName);
  // Must stay directly after the DDX_Text of the same control, because a DDV routine applies to
  // the control exchanged last.
  DDV_MaxChars(pDX, ProfileName, kProfileNameMaxCharacters);
  DDX_CBString(pDX, IDC_SYS_SSID, Ssid);
  DDX_CBString(pDX, IDC_SYS_CHANNEL, Channel);
  DDX_Check(pDX, IDC_SYS_OLD_USE_RTS, UseRts);
  DDX_Check(pDX, IDC_SYS_OLD_USE_FRAG, UseFrag);
  DDX_Slider(pDX, IDC_SYS_OLD_RTS_SLIDER, m_nRtsSliderPos);
  DDX_Slider(pDX, IDC_SYS_OLD_FRAG_SLIDER, m_nFragSliderPos);
  DDX_Text(pDX, IDC_SYS_OLD_RTS_EDIT, m_nRtsEditValue);
  DDX_Text(pDX, IDC_SYS_OLD_FRAG_EDIT, m_nFragEditValue);
  // Stores the item index itself, so the order in which OnInitDialog adds "CAM" and "PSM" defines
  // the values 0 and 1.
  DDX_CBIndex(pDX, IDC_SYS_POWER_SAVE, PowerSave);
  DDX_Text(pDX, IDC_SYS_RTS, RtsThreshold);
  DDX_Text(pDX, IDC_SYS_FRAG, FragThreshold);
}

LRESULT CPageSystemConfigDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageSystemConfigDlg::OnPaint() { PaintPageWithRule(this); }

void CPageSystemConfigDlg::OnDestroy() {
  CDialog::OnDestroy();
  for (CButtonST* button : {&m_btnNetworkType, &m_btnTxPower, &m_btnPreamble}) {
    if (button->GetSafeHwnd() != NULL) button->DestroyWindow();
  }
}

BOOL CPageSystemConfigDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the control members; they have no window
  // before it.
  CDialog::OnInitDialog();
  for (const LabelCaption& label : kLabels) {
    if (CWnd* control = GetDlgItem(label.id)) ShowControlWithCaption(this, control, label.stringId);
  }
  m_editName.LimitText(kProfileNameMaxCharacters);

  // The SSID list shows its one column a little wider than the box; its column 1 keeps the
  // network's BSSID.
  CRect box;
  m_comboSsid.GetWindowRect(&box);
  m_comboSsid.SetColumnCount(2);
  // Multiplying first matters in integer arithmetic, where 6 / 5 alone would be 1. A box 150
  // pixels wide gets a column of 180, while the dropped list stays at 150. Column 1 has width 0
  // and so stays out of sight.
  m_comboSsid.SetColumnWidth(0, box.Width() * 6 / 5);
  m_comboSsid.SetColumnWidth(1, 0);
  m_comboSsid.SetDroppedWidth(box.Width());
  for (CComboBoxSuper* combo : {&m_comboNetworkType, &m_comboPowerSave, &m_comboPreamble, &m_comboChannel}) {
    combo->SetColumnCount(1);
  }
  CString text;
  text.LoadString(kInfrastructureText);
  // The item order is the reverse of NetworkType: infrastructure is item 0 but NetworkType 1, ad
  // hoc is item 1 but NetworkType 0. OnCommand and both handlers rely on these positions.
  m_comboNetworkType.AddString(text);
  text.LoadString(kAdhocText);
  m_comboNetworkType.AddString(text);
  m_comboPowerSave.AddString("CAM");
  m_comboPowerSave.AddString("PSM");
  m_comboPowerSave.SetCurSel(0);
  m_comboPreamble.AddString("Auto");
  m_comboPreamble.AddString("Long");
  m_comboPreamble.SetCurSel(0);

  m_editRts.SetAcceptMask(CSmartEdit::SES_NUMBERS);
  m_editRts.SetNumberRange(0, kRtsThresholdMax, 1, 10);
  // Four digits still allow values up to 9999, so OnThresholdChanged has to check the maximum as
  // well.
  m_editRts.LimitText(4);
  m_editRts.SetWindowText("2347");
  m_spinRts.SetRange32(0, kRtsThresholdMax);
  m_editFrag.SetAcceptMask(CSmartEdit::SES_NUMBERS);
  m_editFrag.SetNumberRange(kFragThresholdMin, kFragThresholdMax, 1, 10);
  m_editFrag.LimitText(4);
  m_editFrag.SetWindowText("2346");
  m_spinFrag.SetRange32(kFragThresholdMin, kFragThresholdMax);

  m_editOldRts.LinkSlider(this, IDC_SYS_OLD_RTS_SLIDER);
  m_editOldRts.SetNumberRange(0, kRtsThresholdMax, 1, 10);
  m_editOldFrag.LinkSlider(this, IDC_SYS_OLD_FRAG_SLIDER);
  m_editOldFrag.SetNumberRange(kFragThresholdMin, kFragThresholdMax, 1, 10);
  ApplyOldThresholdGroup();

  // The drop menus are given this page's window, and OnCommand handles their IDM_SYS_ commands.
  m_btnNetworkType.AttachDropMenu(IDR_SYS_NETWORK_TYPE_MENU, m_hWnd, 1, 0, 16, 16, 0xFF00FF, FALSE);
  m_btnTxPower.AttachDropMenu(IDR_SYS_TX_POWER_MENU, m_hWnd, 1, 0, 16, 16, 0xFF00FF, FALSE);
  m_btnPreamble.AttachDropMenu(IDR_SYS_PREAMBLE_MENU, m_hWnd, 1, 0, 16, 16, 0xFF00FF, FALSE);

  // Tx power is only ever set by the openers; the radio settings show for their families.
  Show(this, IDC_SYS_TX_POWER_LABEL, FALSE);
  m_btnTxPower.ShowWindow(SW_HIDE);
  for (int id : {IDC_SYS_POWER_SAVE_LABEL, IDC_SYS_RTS_LABEL, IDC_SYS_FRAG_LABEL}) {
    Show(this, id, HasRadioSettings());
  }
  return TRUE;
}

// Handles commands before the base class and its message map see them, and returns TRUE for those
// it has dealt with. Menu commands are matched by id alone, control notifications by id and code.
// Whatever matches nothing goes on to CDialog.
BOOL CPageSystemConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  switch (id) {
    case IDM_SYS_INFRASTRUCTURE: OnInfrastructure(); return TRUE;
    case IDM_SYS_ADHOC: OnAdhoc(); return TRUE;
    case IDM_SYS_PREAMBLE_AUTO: SelectPreamble(0); return TRUE;
    case IDM_SYS_PREAMBLE_LONG: SelectPreamble(1); return TRUE;
    default: break;
  }
  for (std::size_t i = 0; i < kTxPowerCommands.size(); ++i) {
    // The comma runs the void handler and then returns TRUE; the same form is used further down.
    if (id == kTxPowerCommands[i]) return SelectTxPower(static_cast<int>(i)), TRUE;
  }
  if (code == CBN_SELCHANGE) {
    if (id == IDC_SYS_NETWORK_TYPE) {
      // Windows sends CBN_SELCHANGE for the user's choice and not for SetCurSel, so the handlers
      // can set the combo box without coming back here.
      if (m_comboNetworkType.GetCurSel() == 1) OnAdhoc();
      else OnInfrastructure();
      return TRUE;
    }
    if (id == IDC_SYS_POWER_SAVE) return OnPowerSaveChanged(), TRUE;
    if (id == IDC_SYS_PREAMBLE) return SelectPreamble(m_comboPreamble.GetCurSel() == 0 ? 0 : 1), TRUE;
  }
  if (code == EN_CHANGE && (id == IDC_SYS_RTS || id == IDC_SYS_FRAG)) return OnThresholdChanged(id), TRUE;
  if (code == EN_CHANGE && (id == IDC_SYS_OLD_RTS_EDIT || id == IDC_SYS_OLD_FRAG_EDIT)) {
    return OnOldThresholdChanged(id), TRUE;
  }
  if (code == BN_CLICKED) {
    if (id == IDC_SYS_OLD_USE_RTS || id == IDC_SYS_OLD_USE_FRAG) {
      // ApplyOldThresholdGroup works from UseRts and UseFrag and then writes the members to the
      // dialog, so the new check states and the other inputs must be read first.
      UpdateData(TRUE);
      ApplyOldThresholdGroup();
      return TRUE;
    }
    if (id == IDC_SYS_OLD_CAM || id == IDC_SYS_OLD_PSM) return OnPowerSaveChanged(), TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- The editor around the tab ------------------------------------------------------------------

CWnd* CPageSystemConfigDlg::EditorSecurity8021XBox() const {
  CProfileEditorDlg* editor = EditorOf(this);
  if (editor == NULL || editor->m_pSecurityTab == NULL) return NULL;
  return editor->m_pSecurityTab->GetDlgItem(IDC_SEC_8021X);
}

void CPageSystemConfigDlg::ClickEditorTab(int id) const {
  CProfileEditorDlg* editor = EditorOf(this);
  if (editor == NULL) return;
  // An id other than IDC_EDITOR_TAB_GENERAL selects the 802.1X button.
  CShadeButtonST* button = id == IDC_EDITOR_TAB_GENERAL ? editor->m_pBtnGeneral : editor->m_pBtn8021X;
  // SendMessage returns after the click has been handled, so the editor's reaction is finished
  // when the caller continues.
  if (button != NULL) button->SendMessage(BM_CLICK);
}

// ---- Network type, preamble, power ------------------------------------------------------------

BOOL CPageSystemConfigDlg::ChannelListShown() const { return HasRadioSettings(); }

// The preamble controls follow ad hoc alone, whereas the channel also needs a chip family with
// radio settings. Power save goes the other way: it is disabled for ad hoc and enabled for
// infrastructure.
void CPageSystemConfigDlg::ShowChannelAndPreamble(BOOL adhoc) {
  const BOOL channel = adhoc && ChannelListShown();
  Show(this, IDC_SYS_CHANNEL_LABEL, channel);
  Show(this, IDC_SYS_CHANNEL, channel);
  Show(this, IDC_SYS_PREAMBLE_LABEL, adhoc);
  Show(this, IDC_SYS_PREAMBLE, adhoc);
  for (int id : {IDC_SYS_POWER_SAVE_LABEL, IDC_SYS_POWER_SAVE, IDC_SYS_OLD_CAM, IDC_SYS_OLD_PSM}) {
    Enable(this, id, !adhoc);
  }
}

void CPageSystemConfigDlg::OnInfrastructure() {
  NetworkType = 1;
  m_comboNetworkType.SetCurSel(0);
  ShowChannelAndPreamble(FALSE);
  // Infrastructure resets the preamble to Auto. A profile opened with NetworkType 1 and Preamble 1
  // therefore has Preamble 0 by the time InitForEditProfile calls SelectPreamble, while an ad hoc
  // profile keeps its Long setting.
  SelectPreamble(0);
  m_btnPreamble.ShowWindow(SW_HIDE);
}

void CPageSystemConfigDlg::OnAdhoc() {
  NetworkType = 0;
  m_comboNetworkType.SetCurSel(1);
  ShowChannelAndPreamble(TRUE);
  if (CWnd* box = EditorSecurity8021XBox()) {
    // BM_SETCHECK changes the box without sending BN_CLICKED, so the security tab's click handler
    // does not run for it.
    box->SendMessage(BM_SETCHECK, BST_UNCHECKED);
    box->ShowWindow(SW_HIDE);
  }
  if (CProfileEditorDlg* editor = EditorOf(this); editor != NULL && editor->m_pBtn8021X != NULL) {
    editor->m_pBtn8021X->EnableWindow(FALSE);
  }
  // NetworkType is an input of the channel list, so the list is rebuilt after the member has
  // become 0.
  FillChannelCombo();
}

// Keeps the member, the button caption and the combo box in step. A value other than 0 counts as
// 1, Long.
void CPageSystemConfigDlg::SelectPreamble(int preamble) {
  Preamble = preamble == 0 ? 0 : 1;
  m_btnPreamble.SetWindowText(Preamble == 0 ? "Auto" : "Long");
  m_comboPreamble.SetCurSel(Preamble);
}

void CPageSystemConfigDlg::SelectTxPower(int step) {
  // An index outside the captions is ignored, which leaves the earlier step and caption in place.
  if (step < 0 || step >= static_cast<int>(kTxPowerCaptions.size())) return;
  TxPower = step;
  m_btnTxPower.SetWindowText(kTxPowerCaptions[static_cast<std::size_t>(step)]);
}

void CPageSystemConfigDlg::OnPowerSaveChanged() {
  // Brings the chosen index into PowerSave before the click makes the editor's handler run.
  UpdateData(TRUE);
  ClickEditorTab(IDC_EDITOR_TAB_GENERAL);
}

// ---- Thresholds -------------------------------------------------------------------------------

void CPageSystemConfigDlg::OnThresholdChanged(UINT id) {
  if (m_bReplacingThreshold) return;
  const bool rts = id == IDC_SYS_RTS;
  CString text;
  GetDlgItemText(static_cast<int>(id), text);
  // atoi gives 0 for an empty text, so clearing the box stores 0 without a message.
  const int value = std::atoi(text);
  const int maximum = rts ? kRtsThresholdMax : kFragThresholdMax;
  (rts ? RtsThreshold : FragThreshold) = value;
  // A value up to the maximum is kept as typed. Typing 2400 into the RTS box goes past this line,
  // shows the message and ends as 2347 in both member and box.
  if (value <= maximum) return;
  CString title;
  if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
  ::MessageBoxA(m_hWnd, rts ? "The Range is 0 to 2347!" : "The Range is 256 to 2346!", title, MB_OK);
  // The message box runs its own message loop, during which the page may be destroyed, so the
  // window is checked before members and controls are touched again.
  if (!::IsWindow(m_hWnd)) return;
  (rts ? RtsThreshold : FragThreshold) = maximum;
  // Writing the number raises EN_CHANGE, which would enter this handler again; the flag makes that
  // call return at once.
  m_bReplacingThreshold = TRUE;
  SetDlgItemInt(static_cast<int>(id), static_cast<UINT>(maximum), FALSE);
  m_bReplacingThreshold = FALSE;
}

void CPageSystemConfigDlg::OnOldThresholdChanged(UINT id) {
  if (m_bReplacingThreshold) return;
  const bool rts = id == IDC_SYS_OLD_RTS_EDIT;
  CSmartEdit& edit = rts ? m_editOldRts : m_editOldFrag;
  CString text;
  edit.GetWindowText(text);
  const int low = rts ? 0 : kFragThresholdMin;
  const int high = rts ? kRtsThresholdMax : kFragThresholdMax;
  // Both ends are enforced here and no message is shown: 100 in the fragmentation box becomes 256,
  // and 5000 in the RTS box becomes 2347.
  const int value = std::min(std::max(std::atoi(text), low), high);
  (rts ? m_nRtsEditValue : m_nFragEditValue) = value;
  (rts ? m_nRtsSliderPos : m_nFragSliderPos) = value;
  m_bReplacingThreshold = TRUE;
  edit.SetNumber(value);
  m_bReplacingThreshold = FALSE;
}

void CPageSystemConfigDlg::ApplyOldThresholdGroup() {
  // The edit and slider members change together because the UpdateData below writes both to the
  // dialog.
  if (!UseRts) m_nRtsEditValue = m_nRtsSliderPos = kRtsThresholdMax;
  if (!UseFrag) m_nFragEditValue = m_nFragSliderPos = kFragThresholdMax;
  for (int id : {IDC_SYS_OLD_RTS_SLIDER, IDC_SYS_OLD_RTS_EDIT}) Enable(this, id, UseRts);
  for (int id : {IDC_SYS_OLD_FRAG_SLIDER, IDC_SYS_OLD_FRAG_EDIT}) Enable(this, id, UseFrag);
  // UpdateData writes the threshold boxes, and their EN_CHANGE reaches OnCommand while the
  // exchange is still running. The flag stops the handlers from altering members in the middle of
  // it.
  m_bReplacingThreshold = TRUE;
  UpdateData(FALSE);
  m_bReplacingThreshold = FALSE;
}

// ---- Channels and the SSID list ---------------------------------------------------------------

void CPageSystemConfigDlg::FillChannelCombo() {
  BYTE channels[kChannelBufferBytes] = {0};
  int count = 0;
  BuildChannelList(NetworkType, g_nWirelessMode, AdhocMode, channels, &count);
  count = std::min(count, kChannelBufferBytes);
  m_comboChannel.ResetContent();
  // An empty Channel gives 0. When the wanted number is not in the list, the selection stays on
  // the first item.
  const int wanted = std::atoi(Channel);
  int selected = 0;
  for (int i = 0; i < count; ++i) {
    const int channel = channels[i];
    if (std::find(kUnofferedChannels.begin(), kUnofferedChannels.end(), channel) != kUnofferedChannels.end()) {
      continue;
    }
    CString text;
    text.Format("%d", channel);
    const int item = m_comboChannel.AddString(text);
    // Uses the index AddString returned and not i, since skipped channels make the two differ.
    // With 36, 38, 40 and a wanted 40, i is 2 but the item is 1, because 38 was left out.
    if (channel == wanted && item >= 0) selected = item;
  }
  m_comboChannel.SetCurSel(selected);
}

void CPageSystemConfigDlg::SyncChannelText() {
  // An infrastructure profile takes the first channel of the list, whatever was selected. If the
  // list has no selection after this, Channel keeps its old text.
  if (NetworkType == 1) m_comboChannel.SetCurSel(0);
  const int item = m_comboChannel.GetCurSel();
  if (item >= 0) m_comboChannel.GetLBText(item, Channel);
}

int CPageSystemConfigDlg::FillSsidList(int* count) {
  std::vector<SurveyRow> rows;
  if (g_pBssList != NULL) {
    // The list as it is now: the controller may refill the shared block later.
    std::vector<BYTE> snapshot(g_pBssList, g_pBssList + kBssListBufferSize);
    BuildSurveyRows(snapshot.data(), snapshot.size(), &rows);
  }
  // The list is emptied even when there is no scan list; the count is then 0 and the result -1.
  m_comboSsid.ResetContent();
  int match = -1;
  for (const SurveyRow& row : rows) {
    const int item = m_comboSsid.AddString(row.Ssid);
    if (item < 0) continue;
    CString bssid;
    // Twelve upper-case hex digits without separators, so a BSSID beginning 00 1A 2B starts with
    // "001A2B".
    bssid.Format("%02X%02X%02X%02X%02X%02X", row.Bssid[0], row.Bssid[1], row.Bssid[2], row.Bssid[3],
                 row.Bssid[4], row.Bssid[5]);
    m_comboSsid.SetColumnText(item, 1, bssid);
    // Ssid must hold the wanted name before the call. Of several access points with the same name,
    // the last one added is kept.
    if (row.Ssid == Ssid) match = item;
  }
  *count = m_comboSsid.GetCount();
  return match;
}

// ---- Preparations -----------------------------------------------------------------------------

void CPageSystemConfigDlg::SetDefaults() {
  // These assignments change members only; the controls keep their old contents until the caller
  // runs UpdateData(FALSE).
  AdhocMode = 1;
  ProfileName.Empty();
  Ssid.Empty();
  Channel.Empty();
  NetworkType = 0;
  Preamble = 0;
  AcPowerCam = 0;
  PowerSave = 0;
  TxPower = 0;
  UseRts = 0;
  m_nRtsSliderPos = kRtsThresholdMax;
  UseFrag = 0;
  m_nFragSliderPos = kFragThresholdMax;
  m_nRtsEditValue = kRtsThresholdMax;
  m_nFragEditValue = kFragThresholdMax;
  RtsThreshold = kRtsThresholdMax;
  FragThreshold = kFragThresholdMax;
}

void CPageSystemConfigDlg::InitForNewProfile() {
  SetDefaults();
  UpdateData(FALSE);
  ProfileName = NewProfileName();
  int count = 0;
  FillSsidList(&count);
  OnInfrastructure();
  SelectTxPower(0);
  SelectPreamble(0);
  // AdhocMode must be known before FillChannelCombo, which passes it on to BuildChannelList.
  QueryAdhocWirelessMode(&AdhocMode);
  FillChannelCombo();
  // The first exchange cleared the controls; this one shows the profile name, which was made after
  // it.
  UpdateData(FALSE);
}

// Prepares a new profile from the network selected in the survey. With no selection the entry is
// NULL, and the result is an infrastructure profile with an empty SSID and channel.
void CPageSystemConfigDlg::InitFromScanEntry() {
  SetDefaults();
  UpdateData(FALSE);
  ProfileName = NewProfileName();
  CPageSiteSurveyDlg* survey = SurveyPage();
  const NDIS_WLAN_BSSID_EX* entry = survey != NULL ? survey->m_pSelectedBss : NULL;
  NDIS_WLAN_BSSID_EX fields{};
  if (entry != NULL) {
    fields = SurveyEntryFields(reinterpret_cast<const BYTE*>(entry), sizeof fields);
    // The SSID is a byte array with a separate length and no guaranteed terminator. The length is
    // capped at the size of the array, so that a larger reported value cannot make the copy read
    // past it.
    const ULONG length = std::min<ULONG>(fields.Ssid.SsidLength, sizeof fields.Ssid.Ssid);
    Ssid = CString(reinterpret_cast<const char*>(fields.Ssid.Ssid), static_cast<int>(length));
  }
  int count = 0;
  const int match = FillSsidList(&count);
  // InfrastructureMode 1 is infrastructure in the NDIS numbering; the other modes are treated as
  // ad hoc.
  if (entry == NULL || fields.InfrastructureMode == 1) OnInfrastructure();
  else OnAdhoc();
  SelectTxPower(0);
  SelectPreamble(0);
  QueryAdhocWirelessMode(&AdhocMode);
  FillChannelCombo();
  for (int row = 0; entry != NULL && row < g_nChannelFreqCount; ++row) {
    // DSConfig is the frequency in kHz, so an entry with 2437000 takes the channel of the first
    // row with that frequency, which is 6 in the 2.4 GHz band. A matching row whose channel is -1
    // ends the search and leaves Channel empty.
    if (g_ChannelFreqTable[row].uFreqKHz != fields.Configuration.DSConfig) continue;
    if (g_ChannelFreqTable[row].nChannel != -1) Channel.Format("%u", static_cast<unsigned>(g_ChannelFreqTable[row].nChannel));
    break;
  }
  // Channel was still empty when the combo box was filled; DDX_CBString looks its text up in the
  // list now.
  UpdateData(FALSE);
  // Must follow UpdateData, because DDX_CBString selects the first item that begins with the text:
  // "Home" could land on "HomeGuest". The exact index from FillSsidList puts that right.
  if (match >= 0) m_comboSsid.SetCurSel(match);
}

// The caller must have loaded the stored profile into the members first, since unlike the other
// two openers this one does not call SetDefaults.
void CPageSystemConfigDlg::InitForEditProfile() {
  int count = 0;
  const int match = FillSsidList(&count);
  if (match >= 0) m_comboSsid.GetLBText(match, Ssid);
  if (NetworkType == 1) OnInfrastructure();
  else OnAdhoc();
  if (TxPower >= 0 && TxPower < static_cast<int>(kTxPowerCaptions.size())) SelectTxPower(TxPower);
  SelectPreamble(Preamble != 0 ? 1 : 0);
  QueryAdhocWirelessMode(&AdhocMode);
  FillChannelCombo();
  UpdateData(FALSE);
  if (match >= 0) {
    m_comboSsid.SetCurSel(match);
  } else {
    // A stored network that is not in the current scan is added, so that it can be selected; its
    // item gets no BSSID in column 1.
    const int item = m_comboSsid.AddString(Ssid);
    m_comboSsid.SetCurSel(item);
  }
}
