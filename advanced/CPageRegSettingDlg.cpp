/*
 * Turns the text typed on a dialog page into register requests and shows the answers. Each button
 * handler first pulls the whole page into the members with UpdateData(TRUE) and gives up if a
 * field fails validation. Then it converts the hex texts and calls one of the driver access
 * functions. The query handlers share QueryInto, which puts the answer into a member and pushes
 * all members back to the controls. The set handlers only send and leave the page as typed.
 */
#include "advanced/CPageRegSettingDlg.h"

#include <cstdlib>
#include <iterator>

#include "advanced/RegisterAccess.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/PagePattern.h"

namespace {

struct Caption {
  int id;
  const char* text;
};
const Caption kCaptions[] = {
    {IDC_REG_MAC_GROUP, "MAC"},
    {IDC_REG_MAC_LABEL, "Mac Register:"},
    {IDC_REG_MAC_OFFSET_LABEL, "Offset"},
    {IDC_REG_MAC_VALUE_LABEL, "Value"},
    {IDC_REG_MAC_QUERY, "Query"},
    {IDC_REG_MAC_SET, "Set"},
    {IDC_REG_BBP_GROUP, "Baseband"},
    {IDC_REG_BBP_LABEL, "BBP Register:"},
    {IDC_REG_BBP_ID_LABEL, "ID"},
    {IDC_REG_BBP_VALUE_LABEL, "Value"},
    {IDC_REG_BBP_QUERY, "Query"},
    {IDC_REG_BBP_SET, "Set"},
    {IDC_REG_BBP_TUNING_LABEL, "Enable BBP Tunning"},
    {IDC_REG_BBP_TUNING_SET, "BBP Tunning Set"},
    {IDC_REG_RF_GROUP, "RF"},
    {IDC_REG_RF_LABEL, "RF Register"},
    {IDC_REG_RF_R1_LABEL, "R1"},
    {IDC_REG_RF_R2_LABEL, "R2"},
    {IDC_REG_RF_R3_LABEL, "R3"},
    {IDC_REG_RF_R4_LABEL, "R4"},
    {IDC_REG_RF_TUNING_LABEL, "Enable RF Tunning"},
    {IDC_REG_RF_SET, "RF Set"},
    {IDC_REG_EEPROM_GROUP, "EEPROM"},
    {IDC_REG_EEPROM_LABEL, "EEPROM Register:"},
    {IDC_REG_EEPROM_QUERY, "EEPROM Query"},
    {IDC_REG_EEPROM_SET, "EEPROM Set"},
    {IDC_REG_EEPROM_OFFSET_LABEL, "Offset"},
    {IDC_REG_EEPROM_VALUE_LABEL, "Value"},
};

// OnInitDialog uses the position here as the index into m_btnCommands, which has eight elements,
// so a ninth id needs a larger array as well.
constexpr int kCommandIds[] = {IDC_REG_MAC_QUERY,    IDC_REG_MAC_SET, IDC_REG_BBP_QUERY,
                               IDC_REG_BBP_SET,      IDC_REG_RF_SET,  IDC_REG_BBP_TUNING_SET,
                               IDC_REG_EEPROM_QUERY, IDC_REG_EEPROM_SET};
constexpr int kR17EditIds[] = {IDC_REG_R17_A, IDC_REG_R17_B, IDC_REG_R17_C, IDC_REG_R17_D};
// The order carries meaning: index 0 is R1 here, in m_strRf, in m_editRf and in the record OnRfSet
// sends.
constexpr int kRfEditIds[] = {IDC_REG_RF_R1, IDC_REG_RF_R2, IDC_REG_RF_R3, IDC_REG_RF_R4};
// What a PCI adapter greys: the RF registers go only to the USB adapters' driver.
constexpr int kRfGroupIds[] = {IDC_REG_RF_GROUP,    IDC_REG_RF_LABEL,    IDC_REG_RF_R1_LABEL,     IDC_REG_RF_R2_LABEL,
                               IDC_REG_RF_R3_LABEL, IDC_REG_RF_R4_LABEL, IDC_REG_RF_R1,           IDC_REG_RF_R2,
                               IDC_REG_RF_R3,       IDC_REG_RF_R4,       IDC_REG_RF_TUNING,       IDC_REG_RF_TUNING_LABEL,
                               IDC_REG_RF_SET};

// Eight hex digits fill 32 bits: FFFFFFFF is the largest text allowed, and HexValue still fits it
// into a DWORD.
constexpr int kHexDigits = 8;

// The C library's base-16 conversion: it stops at the first character that is no hex digit,
// and an empty text is 0.
DWORD HexValue(const CString& text) { return static_cast<DWORD>(std::strtoul(text.GetString(), NULL, 16)); }

}  // namespace

BEGIN_MESSAGE_MAP(CPageRegSettingDlg, CDialog)
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_REG_MAC_QUERY, &CPageRegSettingDlg::OnMacQuery)
  ON_BN_CLICKED(IDC_REG_MAC_SET, &CPageRegSettingDlg::OnMacSet)
  ON_BN_CLICKED(IDC_REG_BBP_QUERY, &CPageRegSettingDlg::OnBbpQuery)
  ON_BN_CLICKED(IDC_REG_BBP_SET, &CPageRegSettingDlg::OnBbpSet)
  ON_BN_CLICKED(IDC_REG_EEPROM_QUERY, &CPageRegSettingDlg::OnEepromQuery)
  ON_BN_CLICKED(IDC_REG_EEPROM_SET, &CPageRegSettingDlg::OnEepromSet)
  ON_BN_CLICKED(IDC_REG_RF_SET, &CPageRegSettingDlg::OnRfSet)
  ON_BN_CLICKED(IDC_REG_BBP_TUNING_SET, &CPageRegSettingDlg::OnBbpTuningSet)
END_MESSAGE_MAP()

CPageRegSettingDlg::CPageRegSettingDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Runs both ways, from controls to members and back. Each DDV check belongs directly after the DDX
// line of its field, because a failed check returns the focus to the control exchanged last. One
// bad field fails the whole exchange: a BBP id of 300 also stops a MAC query.
void CPageRegSettingDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_REG_MAC_OFFSET, m_strMacOffset);
  DDV_MaxChars(pDX, m_strMacOffset, kHexDigits);
  DDX_Text(pDX, IDC_REG_MAC_VALUE, m_strMacValue);
  DDV_MaxChars(pDX, m_strMacValue, kHexDigits);
  // Unlike the offsets and values on this page, the id is read as a decimal number: 17 here means
  // register 0x11, while 17 typed as a MAC offset means 0x17.
  DDX_Text(pDX, IDC_REG_BBP_ID, m_nBbpId);
  DDV_MinMaxInt(pDX, m_nBbpId, 0, 255);
  DDX_Text(pDX, IDC_REG_BBP_VALUE, m_strBbpValue);
  DDV_MaxChars(pDX, m_strBbpValue, 2);
  for (int i = 0; i < 4; ++i) {
    DDX_Text(pDX, kRfEditIds[i], m_strRf[i]);
    DDV_MaxChars(pDX, m_strRf[i], kHexDigits);
  }
  DDX_Text(pDX, IDC_REG_EEPROM_OFFSET, m_strEepromOffset);
  DDV_MaxChars(pDX, m_strEepromOffset, kHexDigits);
  DDX_Text(pDX, IDC_REG_EEPROM_VALUE, m_strEepromValue);
  DDV_MaxChars(pDX, m_strEepromValue, kHexDigits);
  // The hidden R17 group takes part in every exchange, though no request reads it.
  for (int i = 0; i < 4; ++i) {
    DDX_Text(pDX, kR17EditIds[i], m_nR17[i]);
    DDV_MinMaxInt(pDX, m_nR17[i], 0, 255);
  }
  // The program's check boxes keep their state themselves.
  if (pDX->m_bSaveAndValidate) {
    m_bBbpTuning = m_chkBbpTuning.GetCheckState() ? TRUE : FALSE;
    // The box is only read here; the driver learns of it when OnRfSet next sends the record.
    m_bRfTuning = m_chkRfTuning.GetCheckState() ? TRUE : FALSE;
  } else if (m_chkBbpTuning.GetSafeHwnd() != NULL) {
    // Before OnInitDialog has subclassed the boxes there is no window to set. Testing one box is
    // enough for both, since they are attached in the same loop.
    m_chkBbpTuning.SetCheckState(m_bBbpTuning ? 1 : 0);
    m_chkRfTuning.SetCheckState(m_bRfTuning ? 1 : 0);
  }
}

// The controls are attached before the base class call, because that call runs the first exchange
// to the controls, and the check boxes can take their state from the members only once they have
// windows.
BOOL CPageRegSettingDlg::OnInitDialog() {
  m_editMacOffset.SubclassWithMask(IDC_REG_MAC_OFFSET, this, CSmartEdit::SES_HEXADECIMAL);
  m_editMacValue.SubclassWithMask(IDC_REG_MAC_VALUE, this, CSmartEdit::SES_HEXADECIMAL);
  m_editBbpValue.SubclassWithMask(IDC_REG_BBP_VALUE, this, CSmartEdit::SES_HEXADECIMAL);
  for (int i = 0; i < 4; ++i) m_editRf[i].SubclassWithMask(kRfEditIds[i], this, CSmartEdit::SES_HEXADECIMAL);
  m_editEepromOffset.SubclassWithMask(IDC_REG_EEPROM_OFFSET, this, CSmartEdit::SES_HEXADECIMAL);
  m_editEepromValue.SubclassWithMask(IDC_REG_EEPROM_VALUE, this, CSmartEdit::SES_HEXADECIMAL);
  for (int i = 0; i < static_cast<int>(std::size(kCommandIds)); ++i) {
    m_btnCommands[i].SubclassDlgItem(kCommandIds[i], this);
    m_btnCommands[i].BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  for (auto [check, id] : {std::pair{&m_chkBbpTuning, IDC_REG_BBP_TUNING}, std::pair{&m_chkRfTuning, IDC_REG_RF_TUNING}}) {
    check->SubclassDlgItem(id, this);
    check->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
    check->EnableFlatBorder(FALSE);
  }
  CDialog::OnInitDialog();
  for (const Caption& c : kCaptions) SetDlgItemText(c.id, c.text);
  // The RF Set button is in this group, and greying it is what keeps OnRfSet from being clicked on
  // a PCI adapter; the handler does not look at the adapter type itself.
  if (!g_bUsbAdapter) {
    for (int id : kRfGroupIds) GetDlgItem(id)->EnableWindow(FALSE);
  }
  return TRUE;
}

void CPageRegSettingDlg::OnPaint() { PaintPageWithRule(this); }

// Expects the caller to have done UpdateData(TRUE), since the closing UpdateData(FALSE) rewrites
// all fields from the members and would otherwise discard fresh typing. If the read fails, the old
// text stays on the page.
void CPageRegSettingDlg::QueryInto(DWORD kind, DWORD offset, CString* shown, LPCSTR format, DWORD mask) {
  DWORD value = 0;
  if (!QueryRegister(kind, offset, &value)) return;
  // The mask keeps the text within the field's length limit. With 0xFF and "%02X", an answer of
  // 0x1A5 is shown as A5; unmasked it would give three digits, and the next exchange would reject
  // them in the two-character field.
  shown->Format(format, value & mask);
  UpdateData(FALSE);
}

// Values are shown as their eight hex digits whatever the width of a pointer.
void CPageRegSettingDlg::OnMacQuery() {
  if (!UpdateData(TRUE)) return;
  QueryInto(kRegisterMac, HexValue(m_strMacOffset), &m_strMacValue, "%08X", 0xFFFFFFFF);
}

void CPageRegSettingDlg::OnMacSet() {
  if (!UpdateData(TRUE)) return;
  SetRegister(kRegisterMac, HexValue(m_strMacOffset), HexValue(m_strMacValue));
}

void CPageRegSettingDlg::OnBbpQuery() {
  if (!UpdateData(TRUE)) return;
  // The range check in DoDataExchange has already held the id to 0 to 255, so the cast never meets
  // a negative number.
  QueryInto(kRegisterBaseband, static_cast<DWORD>(m_nBbpId), &m_strBbpValue, "%02X", 0xFF);
}

void CPageRegSettingDlg::OnBbpSet() {
  if (!UpdateData(TRUE)) return;
  SetRegister(kRegisterBaseband, static_cast<DWORD>(m_nBbpId), HexValue(m_strBbpValue));
}

void CPageRegSettingDlg::OnEepromQuery() {
  if (!UpdateData(TRUE)) return;
  QueryInto(kRegisterEeprom, HexValue(m_strEepromOffset), &m_strEepromValue, "%08X", 0xFFFFFFFF);
}

void CPageRegSettingDlg::OnEepromSet() {
  if (!UpdateData(TRUE)) return;
  SetRegister(kRegisterEeprom, HexValue(m_strEepromOffset), HexValue(m_strEepromValue));
}

void CPageRegSettingDlg::OnRfSet() {
  if (!UpdateData(TRUE)) return;
  // Starts zeroed, so no field reaches the driver with leftover stack contents.
  RfRegisterRecord record = {};
  // The four values travel together. A box left empty is sent as 0; it does not mean that the
  // register is to be left alone.
  for (int i = 0; i < 4; ++i) record.R[i] = HexValue(m_strRf[i]);
  record.Tuning = m_bRfTuning ? 1 : 0;
  SetRfRegisters(record);
}

// Ticking the box sends nothing, as it has no entry in the message map; its state goes out only
// with this button, as 1 or 0.
void CPageRegSettingDlg::OnBbpTuningSet() {
  if (!UpdateData(TRUE)) return;
  SetBasebandTuning(m_bBbpTuning ? 1 : 0);
}
