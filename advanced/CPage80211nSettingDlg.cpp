/*
 * Edits the adapter's 802.11n aggregation settings and shows its live block-ack sessions. The
 * settings live in member variables: they are loaded from the registry or the driver, exchanged
 * with the controls by UpdateData, and packed into one record that goes to the driver and, on
 * Apply, to the registry. While the page is visible a timer queries the session table and rebuilds
 * row texts and records for each side; the lists fetch their text from those rows through a
 * message. The session buttons prepare a block-ack pane and then open the drawer on it.
 */
#include "advanced/CPage80211nSettingDlg.h"

#include <cstdlib>
#include <cstring>

#include "advanced/CAddBlockAckDlg.h"
#include "advanced/CDeleteBlockAckDlg.h"
#include "advanced/ControlCaptions.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/PagePattern.h"

namespace {

// Interval between two queries of the session table while the page is visible.
constexpr UINT kRefreshMs = 1000;
constexpr int kSetAttempts = 3;
constexpr LPCSTR kCapabilityValue = "BACapability";
// Rows a refresh redraws (the lists show six).
constexpr int kRedrawnRows = 6;
constexpr int kListColumns = 9;

// Controls shown at initialisation, with the string their caption comes from (0: the
// template's text). 3265 with its label 1303, 3248, 3275 and 1277 stay hidden.
constexpr ControlCaption kCaptions[] = {
    {IDC_HT_AMSDU_SEPARATOR, 0},        {IDC_HT_AMSDU, 0},
    {IDC_HT_AMSDU_3839, 0},             {IDC_HT_AMSDU_3839_LABEL, 0},
    {IDC_HT_SMPS_SEPARATOR, 0},         {IDC_HT_SMPS_ENABLE, 0},
    {IDC_HT_SMPS_STATIC, 0},            {IDC_HT_SMPS_DYNAMIC, 0},
    {IDC_HT_SMPS_ENABLE_LABEL, 0},      {IDC_HT_SMPS_STATIC_LABEL, 0},
    {IDC_HT_SMPS_DYNAMIC_LABEL, 0},     {IDC_HT_MPDU_SEPARATOR, 0},
    {IDC_HT_MPDU_AGGREGATION, 0},       {IDC_HT_BA_MANUAL, 0},
    {IDC_HT_BA_AUTO, 0},                {IDC_HT_BA_MANUAL_LABEL, 4248},
    {IDC_HT_BA_AUTO_LABEL, 3247},       {IDC_HT_DENSITY_LABEL, 4273},
    {IDC_HT_DENSITY, 0},                {IDC_HT_APPLY, 212},
    {IDC_HT_ORIGINATOR_SEPARATOR, 6245}, {IDC_HT_RECIPIENT_SEPARATOR, 1246},
    {IDC_HT_ORIGINATOR_MAC_CAPTION, 330}, {IDC_HT_RECIPIENT_MAC_CAPTION, 330},
    {IDC_HT_ORIGINATOR_TID_CAPTION, 0}, {IDC_HT_RECIPIENT_TID_CAPTION, 0},
    {IDC_HT_ORIGINATOR_LIST, 0},        {IDC_HT_RECIPIENT_LIST, 0},
    {IDC_HT_ORIGINATOR_ADD, 0},         {IDC_HT_ORIGINATOR_DELETE, 0},
    {IDC_HT_RECIPIENT_DELETE, 0},
};

// The six session buttons, enabled only for manual setup with aggregation on.
constexpr int kSessionButtons[] = {IDC_HT_ORIGINATOR_ADD,    IDC_HT_ORIGINATOR_DELETE, IDC_HT_ORIGINATOR_DELETE_ALL,
                                   IDC_HT_RECIPIENT_ADD,     IDC_HT_RECIPIENT_DELETE,  IDC_HT_RECIPIENT_DELETE_ALL};

// The SM power save choice to its HT capability code and back.
constexpr BYTE kSmpsCodes[] = {3, 0, 1};
// Undoes kSmpsCodes: code 0 gives choice 1, code 1 gives choice 2 and code 3 gives choice 0. A
// code outside the table also gives choice 0, so it is packed as 3 the next time.
int SmpsChoiceOf(BYTE code) { return code == 0 ? 1 : code == 1 ? 2 : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CPage80211nSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(IDC_HT_APPLY, &CPage80211nSettingDlg::OnApply)
  ON_BN_CLICKED(IDC_HT_AMSDU, &CPage80211nSettingDlg::OnCheckChanged)
  ON_BN_CLICKED(IDC_HT_MPDU_AGGREGATION, &CPage80211nSettingDlg::OnCheckChanged)
  ON_BN_CLICKED(IDC_HT_BA_MANUAL, &CPage80211nSettingDlg::OnSetupModeChanged)
  ON_BN_CLICKED(IDC_HT_BA_AUTO, &CPage80211nSettingDlg::OnSetupModeChanged)
  ON_BN_CLICKED(IDC_HT_ORIGINATOR_ADD, &CPage80211nSettingDlg::OnOriginatorAdd)
  ON_BN_CLICKED(IDC_HT_RECIPIENT_ADD, &CPage80211nSettingDlg::OnRecipientAdd)
  ON_BN_CLICKED(IDC_HT_ORIGINATOR_DELETE, &CPage80211nSettingDlg::OnOriginatorDelete)
  ON_BN_CLICKED(IDC_HT_RECIPIENT_DELETE, &CPage80211nSettingDlg::OnRecipientDelete)
  ON_BN_CLICKED(IDC_HT_ORIGINATOR_DELETE_ALL, &CPage80211nSettingDlg::OnOriginatorDeleteAll)
  ON_BN_CLICKED(IDC_HT_RECIPIENT_DELETE_ALL, &CPage80211nSettingDlg::OnRecipientDeleteAll)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPage80211nSettingDlg::OnCellRequest)
END_MESSAGE_MAP()

CPage80211nSettingDlg::CPage80211nSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// The controls are attached first because the hand-written exchange below calls them directly.
// Saving moves control states into the members, loading does the reverse; code that changes one
// side must call UpdateData in the matching direction.
void CPage80211nSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_HT_AMSDU_SEPARATOR, m_sepAmsdu);
  DDX_Control(pDX, IDC_HT_SMPS_SEPARATOR, m_sepSmps);
  DDX_Control(pDX, IDC_HT_MPDU_SEPARATOR, m_sepMpdu);
  DDX_Control(pDX, IDC_HT_ORIGINATOR_SEPARATOR, m_sepOriginator);
  DDX_Control(pDX, IDC_HT_RECIPIENT_SEPARATOR, m_sepRecipient);
  DDX_Control(pDX, IDC_HT_AMSDU, m_chkAmsdu);
  DDX_Control(pDX, IDC_HT_AMSDU_3839, m_rbAmsdu3839);
  DDX_Control(pDX, IDC_HT_AMSDU_7935, m_rbAmsdu7935);
  DDX_Control(pDX, IDC_HT_SMPS_ENABLE, m_rbSmpsEnable);
  DDX_Control(pDX, IDC_HT_SMPS_STATIC, m_rbSmpsStatic);
  DDX_Control(pDX, IDC_HT_SMPS_DYNAMIC, m_rbSmpsDynamic);
  DDX_Control(pDX, IDC_HT_MPDU_AGGREGATION, m_chkMpdu);
  DDX_Control(pDX, IDC_HT_BA_MANUAL, m_rbManual);
  DDX_Control(pDX, IDC_HT_BA_AUTO, m_rbAuto);
  DDX_Control(pDX, IDC_HT_DENSITY, m_cbDensity);
  DDX_Control(pDX, IDC_HT_APPLY, m_btnApply);
  DDX_Control(pDX, IDC_HT_ORIGINATOR_ADD, m_btnOriginatorAdd);
  DDX_Control(pDX, IDC_HT_ORIGINATOR_DELETE, m_btnOriginatorDelete);
  DDX_Control(pDX, IDC_HT_ORIGINATOR_DELETE_ALL, m_btnOriginatorDeleteAll);
  DDX_Control(pDX, IDC_HT_RECIPIENT_ADD, m_btnRecipientAdd);
  DDX_Control(pDX, IDC_HT_RECIPIENT_DELETE, m_btnRecipientDelete);
  DDX_Control(pDX, IDC_HT_RECIPIENT_DELETE_ALL, m_btnRecipientDeleteAll);
  DDX_Control(pDX, IDC_HT_ORIGINATOR_LIST, m_lstOriginator);
  DDX_Control(pDX, IDC_HT_RECIPIENT_LIST, m_lstRecipient);

  // The radio groups by the index of their checked button.
  CButtonST* amsduSizes[] = {&m_rbAmsdu3839, &m_rbAmsdu7935};
  // The order is part of the data: a button's index is the stored choice, and for this group it
  // also indexes kSmpsCodes.
  CButtonST* smps[] = {&m_rbSmpsEnable, &m_rbSmpsStatic, &m_rbSmpsDynamic};
  // Index 0 is manual and 1 automatic, the same numbers as the record's BaSetup.
  CButtonST* setup[] = {&m_rbManual, &m_rbAuto};
  struct Group {
    CButtonST* const* buttons;
    int count;
    int* value;
  };
  const Group groups[] = {{amsduSizes, 2, &m_nAmsduSize}, {smps, 3, &m_nSmps}, {setup, 2, &m_nBaSetupMode}};
  if (pDX->m_bSaveAndValidate) {
    m_bAmsdu = m_chkAmsdu.GetCheckState() ? TRUE : FALSE;
    m_bMpduAggregation = m_chkMpdu.GetCheckState() ? TRUE : FALSE;
    for (const Group& g : groups) {
      for (int i = 0; i < g.count; ++i) {
        // When no button of a group is checked, the member keeps its earlier value.
        if (g.buttons[i]->GetCheckState()) *g.value = i;
      }
    }
    const int density = m_cbDensity.GetCurSel();
    // With no selection the density text is left as it was.
    if (density >= 0) m_cbDensity.GetLBText(density, m_strMpduDensity);
  } else {
    m_chkAmsdu.SetCheckState(m_bAmsdu ? 1 : 0);
    m_chkMpdu.SetCheckState(m_bMpduAggregation ? 1 : 0);
    for (const Group& g : groups) {
      for (int i = 0; i < g.count; ++i) g.buttons[i]->SetCheckState(i == *g.value);
    }
    // SelectString matches by prefix, searching from the first item; as the items are single
    // digits, a stored "5" can match only the item "5".
    m_cbDensity.SelectString(-1, m_strMpduDensity);
  }
}

BOOL CPage80211nSettingDlg::OnInitDialog() {
  // Attaches the control members and must come before the styling below, which calls into them.
  CDialog::OnInitDialog();
  ShowControlsWithCaptions(this, kCaptions);

  for (CButtonST* check : {&m_chkAmsdu, &m_chkMpdu}) {
    check->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
    check->EnableFlatBorder(FALSE);
    check->SetStateColor(CButtonST::BTNST_COLOR_FG_IN, RGB(0, 0, 255));
    check->SetStateColor(CButtonST::BTNST_COLOR_FG_OUT, RGB(0, 0, 0));
  }
  for (CButtonST* radio : {&m_rbAmsdu3839, &m_rbAmsdu7935, &m_rbSmpsEnable, &m_rbSmpsStatic, &m_rbSmpsDynamic,
                           &m_rbManual, &m_rbAuto}) {
    radio->SetIconResources(IDI_RADIO_ON, IDI_RADIO_OFF);
    radio->EnableFlatBorder(FALSE);
  }
  for (CShadeButtonST* button : {&m_btnApply, &m_btnOriginatorAdd, &m_btnOriginatorDelete, &m_btnOriginatorDeleteAll,
                                 &m_btnRecipientAdd, &m_btnRecipientDelete, &m_btnRecipientDeleteAll}) {
    button->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }

  m_cbDensity.SetColumnCount(1);
  m_cbDensity.ResetContent();
  for (int density = 0; density <= 7; ++density) {
    CString item;
    // The item text is the value itself: it is kept in m_strMpduDensity and turned back into a
    // number when the record is packed.
    item.Format("%d", density);
    m_cbDensity.AddString(item);
  }
  // The combo takes its dropped-down rectangle: the field where it is, the list below it as
  // far as the template's rectangle reaches.
  CRect field;
  CRect dropped;
  m_cbDensity.GetWindowRect(&field);
  m_cbDensity.GetDroppedControlRect(&dropped);
  dropped.top = field.top;
  // The rectangles are in screen coordinates, while MoveWindow on a child expects those of the
  // parent's client area.
  ScreenToClient(&dropped);
  m_cbDensity.MoveWindow(&dropped);

  SetupBaList(m_lstOriginator);
  SetupBaList(m_lstRecipient);
  // Shows the members' starting values, now that the density items exist to be selected.
  UpdateData(FALSE);
  return TRUE;
}

// The columns fill the list's width: 14/30 for the address and eight times 1/15 for the TIDs. At
// 300 pixels that is 140 + 8 * 20 = 300; other widths may fall a few pixels short through integer
// division.
void CPage80211nSettingDlg::SetupBaList(CQuickList& list) {
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect rect;
  list.GetWindowRect(&rect);
  list.InsertColumn(0, "MAC Address", LVCFMT_CENTER, rect.Width() * 14 / 30);
  for (int tid = 0; tid < 8; ++tid) {
    CString caption;
    caption.Format("%d", tid);
    // TID n sits in column n + 1, a shift OnCellRequest takes back.
    list.InsertColumn(tid + 1, caption, LVCFMT_CENTER, rect.Width() / 15);
  }
}

void CPage80211nSettingDlg::OnPaint() { PaintPageWithRule(this); }

void CPage80211nSettingDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) {
    // A hidden page stops querying the driver; the zeroed id keeps OnDestroy from killing the
    // timer again.
    if (m_nTimer != 0) KillTimer(m_nTimer);
    m_nTimer = 0;
    return;
  }
  m_lstOriginator.DeleteAllItems();
  m_lstRecipient.DeleteAllItems();
  // Source 1 is the registry. The load must precede the set, otherwise the driver would get the
  // settings held before. If the registry has no usable value, the members stay as they are and
  // those go to the driver.
  LoadBaCapability(1);
  ApplyBaCapabilityToDriver();
  // Works from the members alone, so it can run before UpdateData brings the controls into line
  // with them.
  UpdateControlStates();
  UpdateData(FALSE);
  // The lists, emptied above, get their first rows when the timer first fires, about a second
  // after the page appears.
  m_nTimer = SetTimer(IDT_PAGE_REFRESH, kRefreshMs, NULL);
}

void CPage80211nSettingDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_PAGE_REFRESH) RefreshBaSessions();
  CDialog::OnTimer(nIDEvent);
}

void CPage80211nSettingDlg::OnDestroy() {
  CDialog::OnDestroy();
  // The window handle is still valid while WM_DESTROY is handled, so the timer can be stopped
  // after the base call.
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = 0;
}

void CPage80211nSettingDlg::OnApply() {
  // Both the set and the save pack the members, so the controls must be read first.
  UpdateData(TRUE);
  ApplyBaCapabilityToDriver();
  SaveBaCapability();
  UpdateControlStates();
}

// UpdateControlStates looks at the members, not at the buttons, hence the exchange before it.
void CPage80211nSettingDlg::OnCheckChanged() {
  UpdateData(TRUE);
  UpdateControlStates();
}

// Only stores the new mode. The session buttons keep their state until UpdateControlStates runs
// next, for example on Apply.
void CPage80211nSettingDlg::OnSetupModeChanged() { UpdateData(TRUE); }

// ---- The capability record ----------------------------------------------------------------------

void CPage80211nSettingDlg::PackBaCapability(BaCapabilityRecord* record) const {
  // The two driver bytes have no control on the page; they go back with the values of the latest
  // load.
  record->Byte0 = static_cast<BYTE>(m_nBaCapByte0);
  record->Byte1 = static_cast<BYTE>(m_nBaCapByte1);
  record->MpduAggregation = m_bMpduAggregation == 1 ? 1 : 2;
  // Text that does not start with a number gives density 0.
  record->MpduDensity = static_cast<BYTE>(std::atoi(m_strMpduDensity));
  record->AmsduEnable = static_cast<BYTE>(m_bAmsdu);
  record->AmsduSize = static_cast<BYTE>(m_nAmsduSize);
  // The range test guards the table index; a choice outside it is sent as 3, power save disabled.
  record->SmPowerSave = m_nSmps >= 0 && m_nSmps < 3 ? kSmpsCodes[m_nSmps] : 3;
  record->BaSetup = m_nBaSetupMode == 1 ? 1 : 0;
}

// The counterpart of PackBaCapability. It changes only the members, so the caller must call
// UpdateData(FALSE) for the controls to show the result.
void CPage80211nSettingDlg::UnpackBaCapability(const BaCapabilityRecord& record) {
  m_nBaCapByte0 = record.Byte0;
  m_nBaCapByte1 = record.Byte1;
  // Any value but 1 reads as off and is therefore packed as 2 the next time.
  m_bMpduAggregation = record.MpduAggregation == 1;
  m_nBaSetupMode = record.BaSetup == 1;
  m_strMpduDensity.Format("%d", record.MpduDensity);
  if (record.AmsduEnable == 1) {
    m_bAmsdu = 1;
    m_nAmsduSize = record.AmsduSize;
  } else {
    // The size choice is left alone while AMSDU is off, so the radio group keeps its earlier
    // selection.
    m_bAmsdu = 0;
  }
  m_nSmps = SmpsChoiceOf(record.SmPowerSave);
}

// Source 0 is the driver and 1 the registry; any other number loads nothing.
void CPage80211nSettingDlg::LoadBaCapability(int source) {
  if (source == 0) LoadBaCapabilityFromDriver();
  else if (source == 1) LoadBaCapabilityFromRegistry();
}

void CPage80211nSettingDlg::LoadBaCapabilityFromDriver() {
  BaCapabilityRecord record{};
  ULONG returned = 0;
  // A reply shorter than the record is ignored as a whole, so the members never take fields the
  // driver did not fill.
  if (QueryOid(OID_VENDOR_BA_CAPABILITY, &record, sizeof record, &returned) && returned >= sizeof record) {
    UnpackBaCapability(record);
  }
}

void CPage80211nSettingDlg::LoadBaCapabilityFromRegistry() {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  BYTE data[128] = {};
  DWORD size = sizeof data;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, kCapabilityValue, NULL, &type, data, &size);
  RegCloseKey(key);
  // At least four bytes are needed for the DWORD copied below; the value's type is not compared.
  if (result != ERROR_SUCCESS || size < sizeof(DWORD)) return;
  DWORD word = 0;
  std::memcpy(&word, data, sizeof word);
  UnpackBaCapability(UnpackBaCapabilityWord(word));
}

// The driver gets the eight-byte record itself, whereas the registry gets the same fields folded
// into one DWORD.
void CPage80211nSettingDlg::ApplyBaCapabilityToDriver() {
  BaCapabilityRecord record{};
  PackBaCapability(&record);
  ULONG returned = 0;
  SetOid(OID_VENDOR_BA_CAPABILITY, &record, sizeof record, &returned, kSetAttempts);
}

// Stores the value LoadBaCapabilityFromRegistry reads at the next showing, so the two must agree
// on key, name and bit layout. If the key does not open, nothing is stored and no message appears.
void CPage80211nSettingDlg::SaveBaCapability() {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  BaCapabilityRecord record{};
  PackBaCapability(&record);
  const DWORD word = PackBaCapabilityWord(record);
  RegSetValueExA(key, kCapabilityValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word), sizeof word);
  RegCloseKey(key);
}

// Aggregation off disables the setup mode, the density and all six session buttons. Aggregation on
// with automatic setup enables the first two groups but not the buttons. The AMSDU sizes depend on
// their own check box alone.
void CPage80211nSettingDlg::UpdateControlStates() {
  const BOOL aggregation = m_bMpduAggregation ? TRUE : FALSE;
  for (int id : {IDC_HT_BA_MANUAL, IDC_HT_BA_AUTO, IDC_HT_DENSITY}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(aggregation);
  }
  const BOOL manual = aggregation && m_nBaSetupMode == 0;
  for (int id : kSessionButtons) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(manual);
  }
  for (int id : {IDC_HT_AMSDU_3839, IDC_HT_AMSDU_7935}) {
    if (CWnd* control = GetDlgItem(id)) control->EnableWindow(m_bAmsdu ? TRUE : FALSE);
  }
}

// ---- Sessions -----------------------------------------------------------------------------------

void CPage80211nSettingDlg::RefreshBaSessions() {
  auto table = std::make_unique<BaSessionTable>();
  std::memset(table.get(), 0, sizeof *table);
  ULONG returned = 0;
  QueryOid(OID_VENDOR_BA_SESSIONS, table.get(), sizeof *table, &returned);
  // No data came back, so the lists, rows and records of the last successful refresh stay.
  if (returned == 0) return;
  // Both lists are emptied here because RebuildSide leaves the list control untouched when a side
  // has no sessions.
  m_lstOriginator.DeleteAllItems();
  m_lstRecipient.DeleteAllItems();
  RebuildOriginatorList(*table);
  RebuildRecipientList(*table);
}

void CPage80211nSettingDlg::RebuildOriginatorList(const BaSessionTable& table) {
  RebuildSide(table.Originator, table.OriginatorCount, 0, m_OriginatorRows, m_OriginatorRecords, m_lstOriginator);
}

void CPage80211nSettingDlg::RebuildRecipientList(const BaSessionTable& table) {
  RebuildSide(table.Recipient, table.RecipientCount, 1, m_RecipientRows, m_RecipientRecords, m_lstRecipient);
}

void CPage80211nSettingDlg::RebuildSide(const BaSessionEntry* entries, int count, BYTE side,
                                        std::vector<BaListRow>& rows, std::vector<BaRecord>& records,
                                        CQuickList& list) {
  // Cleared before the count is looked at, so a side without sessions also loses its old rows and
  // records.
  rows.clear();
  records.clear();
  if (count == 0) return;
  int taken = 0;
  // Used entries need not be adjacent, so the scan covers the whole array and recognises them by a
  // nonzero bitmap. With a count of 2 and entries 0 and 5 in use, it passes over 1 to 4 and stops
  // at 5.
  for (int i = 0; i < kBaEntriesPerSide; ++i) {
    const BaSessionEntry& entry = entries[i];
    if (entry.TidBitmap == 0) continue;
    AddSessionRow(entry, rows);
    MakeBaRecords(entry, side, records);
    if (++taken == count) {
      // The list is told its size only after the rows are complete, because it then asks the page
      // for their text.
      RefreshSessionList(list, rows);
      return;
    }
  }
}

void CPage80211nSettingDlg::AddSessionRow(const BaSessionEntry& entry, std::vector<BaListRow>& rows) {
  BaListRow row;
  row.Mac = FormatMacText(entry.Peer);
  for (int tid = 0; tid < 8; ++tid) {
    // A bitmap of 0x05 shows the values of TID 0 and TID 2, and "-" in the other six columns.
    if (entry.TidBitmap & (1u << tid)) row.Tid[tid].Format("%d", entry.TidValue[tid]);
    else row.Tid[tid] = "-";
  }
  rows.push_back(row);
}

// Appends eight records per entry, inactive TIDs included, so three entries make 24 records.
// Readers must look at Active to tell which TIDs have a session.
void CPage80211nSettingDlg::MakeBaRecords(const BaSessionEntry& entry, BYTE side, std::vector<BaRecord>& records) {
  for (int tid = 0; tid < 8; ++tid) {
    BaRecord record{};
    record.Side = side;
    std::memcpy(record.Mac, entry.Peer, sizeof record.Mac);
    record.Tid = static_cast<BYTE>(tid);
    record.TidValue = entry.TidValue[tid];
    // Keeps the low 16 bits: 0x00012345 becomes 0x2345.
    record.TidWordLow = static_cast<WORD>(entry.TidWord[tid] & 0xFFFF);
    // Reduces the TID's bit to 0 or 1: with bitmap 0x05, TID 2 gives 1 and TID 1 gives 0.
    record.Active = (entry.TidBitmap >> tid) & 1u;
    records.push_back(record);
  }
}

void CPage80211nSettingDlg::RefreshSessionList(CQuickList& list, const std::vector<BaListRow>& rows) {
  // Passes just the number of rows; the text stays in the vector. LVSICF_NOSCROLL keeps the scroll
  // position, which would otherwise be disturbed at every refresh.
  list.SetItemCountEx(static_cast<int>(rows.size()), LVSICF_NOSCROLL);
  for (int row = 0; row < kRedrawnRows; ++row) {
    // Invalidating single cells without erasing the background limits flicker from the repeated
    // refresh.
    for (int column = 0; column < kListColumns; ++column) list.InvalidateRect(list.CellRect(row, column), FALSE);
  }
}

// Answers a list's request for the content of one cell. wParam is the control id of the list and
// selects the rows; lParam points to the cell structure, which is filled in place.
LRESULT CPage80211nSettingDlg::OnCellRequest(WPARAM wParam, LPARAM lParam) {
  const std::vector<BaListRow>* rows = NULL;
  if (wParam == IDC_HT_ORIGINATOR_LIST) rows = &m_OriginatorRows;
  else if (wParam == IDC_HT_RECIPIENT_LIST) rows = &m_RecipientRows;
  auto* cell = reinterpret_cast<QuickListCell*>(lParam);
  if (rows == NULL || cell == NULL) return 0;
  UpdateData(TRUE);
  cell->bBold = FALSE;
  cell->bItalic = FALSE;
  // A request may name a row that the latest refresh no longer has; the cell's text is then left
  // alone.
  if (cell->nItem < 0 || cell->nItem >= static_cast<int>(rows->size())) return 0;
  const BaListRow& row = (*rows)[static_cast<std::size_t>(cell->nItem)];
  if (cell->nSubItem == 0) cell->strText = row.Mac;
  else if (cell->nSubItem >= 1 && cell->nSubItem <= 8) cell->strText = row.Tid[cell->nSubItem - 1];
  return 0;
}

// Looks at both sides and is TRUE as soon as either list has a selected row; a negative index
// means none.
BOOL CPage80211nSettingDlg::HasSelectedSession() {
  for (CQuickList* list : {&m_lstOriginator, &m_lstRecipient}) {
    if (list->GetItemCount() > 0 && list->GetSelectedItem() >= 0) return TRUE;
  }
  return FALSE;
}

BOOL CPage80211nSettingDlg::IsMediaConnected() {
  // Starts as 1, the NDIS value for disconnected; TRUE needs both a successful query and an answer
  // of 0, connected.
  ULONG status = 1;
  ULONG returned = 0;
  return QueryOid(OID_GEN_MEDIA_CONNECT_STATUS_CODE, &status, sizeof status, &returned) && status == 0;
}

// ---- The block-ack panes ------------------------------------------------------------------------

void CPage80211nSettingDlg::OpenDrawerOnPane(int pane) {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  g_pHideDlg->ShowLowerPane(pane);
  // Reset before the toggle, so that the toggle starts from the same state even if the drawer was
  // open on another pane.
  g_bLowerPaneOpen = 0;
  g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

void CPage80211nSettingDlg::OpenAddPane(BOOL originator) {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  // The side is set before the drawer opens, as the pane reads it when OK is pressed. If the pane
  // does not exist, the drawer is still asked to open.
  if (CAddBlockAckDlg* pane = g_pHideDlg->m_pMainDlg->m_pAddBlockAckPane) pane->m_bOriginator = originator;
  OpenDrawerOnPane(kPaneAddBlockAck);
}

void CPage80211nSettingDlg::OpenDeletePane(BOOL originator, BOOL allSessions) {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  if (CDeleteBlockAckDlg* pane = g_pHideDlg->m_pMainDlg->m_pDeleteBlockAckPane) {
    // These flags must be in place before the drawer opens: the pane's show handler uses the first
    // two to choose the records and to show or hide the TID controls.
    pane->m_bOriginator = originator;
    // The pane compares this flag with exactly 1, hence the explicit TRUE or FALSE.
    pane->m_bSingleTid = allSessions ? FALSE : TRUE;
    pane->m_bAllSessions = allSessions;
  }
  OpenDrawerOnPane(kPaneDeleteBlockAck);
}

void CPage80211nSettingDlg::OnOriginatorAdd() { OpenAddPane(TRUE); }
void CPage80211nSettingDlg::OnRecipientAdd() { OpenAddPane(FALSE); }
// For the four delete handlers the first argument is the side and the second tells all sessions
// from a single TID.
void CPage80211nSettingDlg::OnOriginatorDelete() { OpenDeletePane(TRUE, FALSE); }
void CPage80211nSettingDlg::OnRecipientDelete() { OpenDeletePane(FALSE, FALSE); }
void CPage80211nSettingDlg::OnOriginatorDeleteAll() { OpenDeletePane(TRUE, TRUE); }
void CPage80211nSettingDlg::OnRecipientDeleteAll() { OpenDeletePane(FALSE, TRUE); }
