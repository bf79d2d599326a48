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
  // A candidate the set no longer yields is left out of the list; each item keeps the index
  // of its candidate, so the items after it still name their own device.
  for (INT_PTR i = 0; i < m_candidates.GetSize(); ++i) {
    SP_DEVINFO_DATA device = {};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(m_hDevInfo, m_candidates[i], &device)) continue;
    CString name = ReadProperty(m_hDevInfo, &device, SPDRP_FRIENDLYNAME);
    if (name.IsEmpty()) name = ReadProperty(m_hDevInfo, &device, SPDRP_DEVICEDESC);
    const int item = m_cbCard.AddString(name);
    if (item >= 0) m_cbCard.SetItemUserValue(item, static_cast<DWORD>(i));
    if (item == 0) ReadTexts(m_candidates[i]);  // the texts of the item shown selected
  }
  m_cbCard.SetCurSel(0);
  // Closing without OK takes the card shown selected: a first candidate the set no longer
  // yields was never offered, and no card at all is listed when none is left.
  const INT_PTR shown = SelectedCandidate();
  m_nChosenIndex = shown >= 0 ? static_cast<int>(m_candidates[shown]) : -1;
  UpdateData(FALSE);
  return TRUE;
}

INT_PTR CSelCardDlg::SelectedCandidate() {
  const int item = m_cbCard.GetCurSel();
  if (item < 0) return -1;
  const DWORD candidate = m_cbCard.GetItemUserValue(item);
  return candidate < static_cast<DWORD>(m_candidates.GetSize()) ? static_cast<INT_PTR>(candidate) : -1;
}

void CSelCardDlg::OnCbnSelchangeCard() {
  const INT_PTR candidate = SelectedCandidate();
  if (candidate < 0) return;
  ReadTexts(m_candidates[candidate]);
  UpdateData(FALSE);
}

void CSelCardDlg::OnOK() {
  const INT_PTR candidate = SelectedCandidate();
  if (candidate >= 0) m_nChosenIndex = static_cast<int>(m_candidates[candidate]);
  EndDialog(IDOK);
}
