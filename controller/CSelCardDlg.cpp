#include "controller/CSelCardDlg.h"

#include "res/resource.h"

namespace {

constexpr DWORD kTextSize = 256;

CString ReadProperty(HDEVINFO devices, SP_DEVINFO_DATA* device, DWORD property) {
  char buffer[kTextSize] = {0};
  DWORD type = 0;
  // One byte short of the buffer, so the text (the first string of a list) always ends.
  if (!SetupDiGetDeviceRegistryPropertyA(devices, device, property, &type,
                                         reinterpret_cast<BYTE*>(buffer), kTextSize - 1, NULL)) {
    return CString();
  }
  return CString(buffer);
}

}  // namespace

IMPLEMENT_DYNAMIC(CSelCardDlg, CDialog)

BEGIN_MESSAGE_MAP(CSelCardDlg, CDialog)
  ON_CBN_SELCHANGE(IDC_CARD_COMBO, &CSelCardDlg::OnCbnSelchangeCard)
END_MESSAGE_MAP()

CSelCardDlg::CSelCardDlg(CWnd* pParent) : CDialog(IDD_SELECT_CARD, pParent) {}

void CSelCardDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CARD_COMBO, m_cbCard);
  DDX_Text(pDX, IDC_CARD_DESCRIPTION, m_strDescription);
  DDX_Text(pDX, IDC_CARD_HARDWARE_ID, m_strHardwareId);
  DDX_Text(pDX, IDC_CARD_LOCATION, m_strLocation);
  DDX_Text(pDX, IDC_CARD_MANUFACTURER, m_strManufacturer);
}

void CSelCardDlg::ReadTexts(DWORD memberIndex) {
  SP_DEVINFO_DATA device = {};
  device.cbSize = sizeof device;
  if (!SetupDiEnumDeviceInfo(m_hDevInfo, memberIndex, &device)) return;
  m_strDescription = ReadProperty(m_hDevInfo, &device, SPDRP_DEVICEDESC);
  m_strHardwareId = ReadProperty(m_hDevInfo, &device, SPDRP_HARDWAREID);
  m_strLocation = ReadProperty(m_hDevInfo, &device, SPDRP_LOCATION_INFORMATION);
  m_strManufacturer = ReadProperty(m_hDevInfo, &device, SPDRP_MFG);
}

BOOL CSelCardDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_cbCard.SetColumnCount(1);
  m_cbCard.SetColumnWidth(0, 200);
  if (m_hDevInfo == INVALID_HANDLE_VALUE || m_hDevInfo == NULL) return FALSE;
  for (INT_PTR i = 0; i < m_candidates.GetSize(); ++i) {
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(m_hDevInfo, m_candidates[i], &device)) continue;
    CString name = ReadProperty(m_hDevInfo, &device, SPDRP_FRIENDLYNAME);
    if (name.IsEmpty()) name = ReadProperty(m_hDevInfo, &device, SPDRP_DEVICEDESC);
    m_cbCard.AddString(name);
    if (i == 0) ReadTexts(m_candidates[0]);
  }
  m_cbCard.SetCurSel(0);
  UpdateData(FALSE);
  return TRUE;
}

void CSelCardDlg::OnCbnSelchangeCard() {
  const int item = m_cbCard.GetCurSel();
  if (item < 0 || item >= m_candidates.GetSize()) return;
  ReadTexts(m_candidates[item]);
  UpdateData(FALSE);
}

void CSelCardDlg::OnOK() {
  const int item = m_cbCard.GetCurSel();
  if (item >= 0 && item < m_candidates.GetSize()) m_nChosenIndex = static_cast<int>(m_candidates[item]);
  EndDialog(IDOK);
}
