/*
 * Gathers the version details each time the page is shown and puts them on its controls.
 * OnShowWindow calls LoadVersionInfo, which reads the program's and the driver's files through
 * ReadFileFacts and asks the adapter for the rest through QueryOid. The results collect in the
 * public strings, and one UpdateData(FALSE) at the end moves them to the controls. Rows whose
 * value depends on the adapter's answer are shown or hidden along the way. Painting is separate
 * and uses none of these values.
 */
#include "mainwnd/CPageAboutDlg.h"

#include "advanced/CPageAdvanceDlg.h"
#include "controller/ChipFamilyTable.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/PagePattern.h"

namespace {

// Serves both as the button's caption and as the target WebThread opens.
constexpr char kWebAddress[] = "http://www.velmora.example/";
constexpr char kSystemFolder[] = "C:\\Windows\\System32";
constexpr int kPictureX = 151;
constexpr int kPictureY = 60;
// Picture pixels of exactly this colour are left undrawn, so the page background shows through.
constexpr COLORREF kPictureMask = RGB(236, 233, 216);

// Captions of the rows, set as the page initialises.
struct RowCaption {
  int labelId;
  UINT stringId;
};
constexpr RowCaption kRowCaptions[] = {
    {IDC_ABOUT_UTILITY_LABEL, 4},        {IDC_ABOUT_DRIVER_LABEL, 1},
    {IDC_ABOUT_EEPROM_LABEL, 231},       {IDC_ABOUT_FIRMWARE_LABEL, 1244},
    {IDC_ABOUT_MAC_LABEL, 3},            {IDC_ABOUT_UTILITY_DATE_LABEL, 2},
    {IDC_ABOUT_DRIVER_DATE_LABEL, 2},
};

// The file version as "a.b.c.d\n", its copyright and its last-modified date; texts stay empty
// for what the file does not have.
void ReadFileFacts(const char* path, CString* version, CString* date, CString* copyright) {
  // The version resource and the directory entry are read independently: a file without version
  // information can still yield its date. Outputs that cannot be read are not touched, so the
  // caller empties them first.
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size != 0) {
    // VerQueryValueA returns pointers into this block, so the texts are formatted into the
    // caller's strings before it goes out of scope.
    std::vector<BYTE> block(size);
    if (GetFileVersionInfoA(path, 0, size, block.data())) {
      VS_FIXEDFILEINFO* fixed = NULL;
      UINT length = 0;
      if (VerQueryValueA(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) &&
          fixed != NULL) {
        version->Format("%d.%d.%d.%d\n", HIWORD(fixed->dwFileVersionMS),
                        LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                        LOWORD(fixed->dwFileVersionLS));
      }
      char* text = NULL;
      if (copyright != NULL &&
          VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\LegalCopyright",
                         reinterpret_cast<LPVOID*>(&text), &length) &&
          text != NULL) {
        copyright->Format("%s", text);
      }
    }
  }
  WIN32_FIND_DATAA found = {};
  HANDLE search = FindFirstFileA(path, &found);
  if (search != INVALID_HANDLE_VALUE) {
    // The data is already in found, so the search handle can be closed before the time is used.
    FindClose(search);
    FILETIME local = {};
    SYSTEMTIME t = {};
    // The file system's time is UTC; it is converted so that the date is the local one, written
    // month first.
    if (FileTimeToLocalFileTime(&found.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &t)) {
      date->Format("%02d-%02d-%04d", t.wMonth, t.wDay, t.wYear);
    }
  }
}

// The adapter driver's file for this Windows, or empty where none is known.
CString DriverFilePath() {
  // The family indexes the table below, so an out-of-range value must end here.
  if (g_nChipFamily < 0 || g_nChipFamily >= kChipFamilyCount) return CString();
  const ChipFamilyEntry& row = g_ChipFamilyTable[g_nChipFamily];
  const int os = g_nOsVersionCode;
  CString path;
  // Code 11 chooses its column by g_bWow64, while codes 3 to 6 look directly in the system folder
  // instead of its drivers subfolder. A code outside 3 to 13 leaves the path empty, which the
  // caller takes as no driver file.
  if (os == 11) {
    path.Format("%s\\drivers\\%s", kSystemFolder,
                row.szDriverImage[g_bWow64 ? kDriverGenVistaWow64 : kDriverGenVista32]);
  } else if (os == 8 || os == 9 || os == 10 || os == 12 || os == 13) {
    path.Format("%s\\drivers\\%s", kSystemFolder, row.szDriverImage[kDriverGenXpLater]);
  } else if (os == 7) {
    path.Format("%s\\drivers\\%s", kSystemFolder, row.szDriverImage[kDriverGen2000]);
  } else if (os >= 3 && os <= 6) {
    path.Format("%s\\%s", kSystemFolder, row.szDriverImage[kDriverGen98Me]);
  }
  return path;
}

// Runs on its own thread because ShellExecuteA can take a while, and the page would not respond
// meanwhile.
UINT WebThread(LPVOID) {
  ShellExecuteA(NULL, "open", kWebAddress, NULL, NULL, SW_SHOWNORMAL);
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageAboutDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_COMMAND(IDC_ABOUT_WEB, &CPageAboutDlg::OnWebButton)
END_MESSAGE_MAP()

CPageAboutDlg::CPageAboutDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CPageAboutDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ABOUT_WEB, m_btnWeb);
  DDX_Text(pDX, IDC_ABOUT_COPYRIGHT, m_strCopyright);
  DDX_Text(pDX, IDC_ABOUT_UTILITY_VERSION, m_strUtilityVersion);
  DDX_Text(pDX, IDC_ABOUT_UTILITY_DATE, m_strUtilityDate);
  DDX_Text(pDX, IDC_ABOUT_DRIVER_VERSION, m_strDriverVersion);
  DDX_Text(pDX, IDC_ABOUT_DRIVER_DATE, m_strDriverDate);
  DDX_Text(pDX, IDC_ABOUT_EEPROM_VERSION, m_strEepromVersion);
  DDX_Text(pDX, IDC_ABOUT_FIRMWARE_VERSION, m_strFirmwareVersion);
  DDX_Text(pDX, IDC_ABOUT_MAC_ADDRESS, m_strMacAddress);
}

BOOL CPageAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const RowCaption& row : kRowCaptions) {
    ShowControlWithCaption(this, GetDlgItem(row.labelId), row.stringId);
  }
  // The firmware row shows once the adapter answers; the copyright and dates stay filled but
  // hidden.
  ShowRow(IDC_ABOUT_FIRMWARE_LABEL, IDC_ABOUT_FIRMWARE_VERSION, FALSE);
  ShowRow(IDC_ABOUT_UTILITY_DATE_LABEL, IDC_ABOUT_UTILITY_DATE, FALSE);
  ShowRow(IDC_ABOUT_DRIVER_DATE_LABEL, IDC_ABOUT_DRIVER_DATE, FALSE);
  if (CWnd* copyright = GetDlgItem(IDC_ABOUT_COPYRIGHT)) copyright->ShowWindow(SW_HIDE);
  m_btnWeb.SetWindowText(kWebAddress);
  m_btnWeb.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  return TRUE;
}

LRESULT CPageAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

// Switches a label and its value together; an id the dialog does not have is skipped.
void CPageAboutDlg::ShowRow(int labelId, int valueId, BOOL show) {
  if (CWnd* label = GetDlgItem(labelId)) label->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (CWnd* value = GetDlgItem(valueId)) value->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPageAboutDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (bShow) LoadVersionInfo();
}

void CPageAboutDlg::LoadVersionInfo() {
  // ReadFileFacts leaves a text alone when it finds nothing, so values from the last showing would
  // survive without this.
  m_strUtilityVersion.Empty();
  m_strUtilityDate.Empty();
  m_strCopyright.Empty();
  m_strDriverVersion.Empty();
  m_strDriverDate.Empty();
  char exe[MAX_PATH] = {0};
  GetModuleFileNameA(NULL, exe, MAX_PATH);
  ReadFileFacts(exe, &m_strUtilityVersion, &m_strUtilityDate, &m_strCopyright);

  // Without a known Windows there is no driver file to read: the row stays empty rather than
  // repeating the utility's own version.
  const CString driver = DriverFilePath();
  if (!driver.IsEmpty()) {
    // A 32-bit program on 64-bit Windows reads the real driver folder, so redirection stays off
    // until the file has been read.
    PVOID redirection = NULL;
    // The disabling call comes last in the condition, so redirected is TRUE only when it ran and
    // succeeded, and only then does redirection hold the value that the revert needs.
    const BOOL redirected = g_bWow64 && (g_nOsVersionCode == 10 || g_nOsVersionCode == 11) &&
                            Wow64DisableWow64FsRedirection(&redirection);
    ReadFileFacts(driver, &m_strDriverVersion, &m_strDriverDate, NULL);
    if (redirected) Wow64RevertWow64FsRedirection(redirection);
  }

  BYTE eeprom[4] = {0};
  ULONG returned = 0;
  if (QueryOid(OID_VENDOR_EEPROM_VERSION, eeprom, sizeof eeprom, &returned)) {
    // The major number is the first byte: 1, 3 reads "1.3".
    m_strEepromVersion.Format("%d.%d\n", eeprom[0], eeprom[1]);
    ShowRow(IDC_ABOUT_EEPROM_LABEL, IDC_ABOUT_EEPROM_VERSION, TRUE);
  } else {
    m_strEepromVersion.Empty();
    ShowRow(IDC_ABOUT_EEPROM_LABEL, IDC_ABOUT_EEPROM_VERSION, FALSE);
  }

  memset(m_MacAddress, 0, sizeof m_MacAddress);
  if (QueryOid(OID_802_3_CURRENT_ADDRESS_CODE, m_MacAddress, sizeof m_MacAddress, &returned)) {
    m_strMacAddress.Format("%02X-%02X-%02X-%02X-%02X-%02X", m_MacAddress[0], m_MacAddress[1],
                           m_MacAddress[2], m_MacAddress[3], m_MacAddress[4], m_MacAddress[5]);
  } else {
    // An address the adapter did not give is not shown as all zeros.
    m_strMacAddress.Empty();
  }

  // For other families the adapter is not asked, and the row keeps the hidden state from
  // OnInitDialog.
  if (g_nChipFamily >= 4 && g_nChipFamily <= 8) {
    BYTE firmware[4] = {0};
    if (QueryOid(OID_VENDOR_FIRMWARE_VERSION, firmware, sizeof firmware, &returned)) {
      // The bytes come in the opposite order to the EEPROM's: 3, 1 reads "1.3".
      m_strFirmwareVersion.Format("%d.%d\n", firmware[1], firmware[0]);
      ShowRow(IDC_ABOUT_FIRMWARE_LABEL, IDC_ABOUT_FIRMWARE_VERSION, TRUE);
    } else {
      m_strFirmwareVersion = "N/A";
      ShowRow(IDC_ABOUT_FIRMWARE_LABEL, IDC_ABOUT_FIRMWARE_VERSION, FALSE);
    }
  }

  // The country is not part of DoDataExchange, so it is written to its control directly.
  SetDlgItemText(IDC_ABOUT_COUNTRY, g_strCountryName);
  UpdateData(FALSE);
}

void CPageAboutDlg::OnPaint() {
  if (m_btnWeb.GetSafeHwnd() != NULL) m_btnWeb.ShowWindow(SW_HIDE);
  CBitmap picture;
  if (!picture.LoadBitmap(IDB_PICTURE_ADAPTER)) {
    // Without the product picture the page draws nothing of its own.
    CDialog::OnPaint();
    return;
  }
  // Created only after the bitmap has loaded: CDialog::OnPaint begins a paint of its own, and a
  // CPaintDC made earlier would already have used up the update region.
  CPaintDC dc(this);
  DrawPageTopRule(this, &dc);
  BITMAP info = {};
  picture.GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&picture);
  ::TransparentBlt(dc.GetSafeHdc(), kPictureX, kPictureY, info.bmWidth, info.bmHeight,
                   memory.GetSafeHdc(), 0, 0, info.bmWidth, info.bmHeight, kPictureMask);
  // The old bitmap goes back first, since a bitmap still selected into a device context cannot be
  // deleted.
  memory.SelectObject(old);
}

void CPageAboutDlg::OnWebButton() { AfxBeginThread(&WebThread, NULL); }
