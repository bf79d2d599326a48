/*
 * Brings a wireless adapter into station use and keeps some of its registry settings in step with
 * the driver. InitAdapter drives the sequence: station mode, access-point defaults, channel check,
 * then the current configuration. The registry steps build on g_strDriverKeyPath, so the adapter
 * search has to come first. The region word read from the driver is split into two editable flags
 * and g_nCountryRegion, which the channel check uses. The switch to access-point mode goes the
 * other way: the controller exits, the mode is changed and another program is started.
 */
#include "controller/AdapterPreparation.h"

#include <cstring>
#include <vector>

#include "app/CSkylet2007.h"
#include "app/ProgramIni.h"
#include "controller/CHideDlg.h"
#include "controller/ChannelTable.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "platform/registry/Transaction.h"
#include "driver/OidCatalog.h"
#include "profiles/AllowedChannels.h"
#include "profiles/ApplyCurrentConfig.h"

int g_nCountryRegion = 0;

namespace {

constexpr const char* kBridgingTool = "pontlet.exe";
constexpr const char* kSwapTool = "QsSwap.exe";
constexpr DWORD kTextValueSize = 128;

// The buffer is zeroed and its last byte held back from the query, so the text ends in a null even
// when the stored value lacks one.
BOOL ReadTextValue(HKEY key, LPCSTR name, char* out, DWORD size) {
  memset(out, 0, size);
  DWORD length = size - 1;
  DWORD type = 0;
  return RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(out), &length) ==
         ERROR_SUCCESS;
}

LONG WriteTextValue(HKEY key, LPCSTR name, LPCSTR text) {
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(strlen(text) + 1));
}

// "J8", "J12" and "J16" name the Japan channels by their offset from the base.
int ChannelNumber(const char* text) {
  // "J8" gives the base plus 8 and "11" gives 11; text without a leading number gives 0 from atoi.
  if (text[0] == 'J' || text[0] == 'j') return g_nJapanChannelBase + atoi(text + 1);
  return atoi(text);
}

void QueryCountryRegion() {
  DWORD word = 0;
  ULONG returned = 0;
  if (!QueryOid(OID_VENDOR_COUNTRY_REGION, &word, sizeof word, &returned)) word = 0;
  // Bits 7 and 15 mark a region as fixed. For 0x0185 bit 7 is set and bit 15 clear: the first
  // region is fixed, the A-band one is editable, and 0x0105 is kept as the region number.
  g_bRegionEditable = (word & 0x80) == 0;
  g_bABandRegionEditable = (word & 0x8000) == 0;
  g_nCountryRegion = static_cast<int>(word & ~0x8080u);
}

BOOL IsStationMode() {
  DWORD mode = 0;
  ULONG returned = 0;
  // An unanswered query counts as station mode, so InitAdapter then neither sets the mode nor
  // starts the bridging tool.
  if (!QueryOid(OID_VENDOR_OPERATION_MODE, &mode, sizeof mode, &returned)) return TRUE;
  return mode == 0;
}

}  // namespace

BOOL OpenHklmKey(HKEY* key, LPCSTR path) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, key) == ERROR_SUCCESS;
}

BOOL StartSiblingProgram(LPCSTR fileName, LPCSTR commandLine) {
  // Always the copy in our own folder: a bare name would let the search path choose.
  CString application = theApp.m_strProgramFolder + fileName;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINIMIZED;
  PROCESS_INFORMATION process = {};
  // CreateProcessA takes a writable command line, so it gets a copy, terminating null included.
  std::vector<char> line(commandLine, commandLine + strlen(commandLine) + 1);
  if (!CreateProcessA(application, line.data(), NULL, NULL, FALSE, 0, NULL,
                      theApp.m_strProgramFolder, &startup, &process)) {
    return FALSE;
  }
  // Closing the handles does not end the program. Nothing waits for it: TRUE means started, not
  // finished.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return TRUE;
}

BOOL CheckChannelForRegion() {
  QueryCountryRegion();
  HKEY key = NULL;
  if (!OpenHklmKey(&key, g_strDriverKeyPath)) return FALSE;
  char text[kTextValueSize];
  // Without a stored mode the current g_nWirelessMode stands; either way it is normalized before
  // the channel list is built from it.
  if (ReadTextValue(key, "WirelessMode", text, sizeof text)) g_nWirelessMode = atoi(text);
  NormalizeWirelessMode(&g_nWirelessMode);

  // The region check allows what an infrastructure network of this mode may use.
  std::vector<int> allowed = AllowedChannels(g_nCountryRegion, g_nChipFamily,
                                             kNetworkTypeInfrastructure, g_nWirelessMode,
                                             g_nWirelessMode);
  // A missing channel becomes -1, which is no channel number, so it is replaced just like a
  // forbidden one.
  int stored = ReadTextValue(key, "Channel", text, sizeof text) ? ChannelNumber(text) : -1;
  BOOL isAllowed = std::find(allowed.begin(), allowed.end(), stored) != allowed.end();
  RegCloseKey(key);
  if (!isAllowed) {
    char channel[16];
    // With channels 1 to 11 allowed and 13 stored, "1" is written; with an empty list, "0".
    snprintf(channel, sizeof channel, "%d", allowed.empty() ? 0 : allowed.front());
    HKEY writable = NULL;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &writable) ==
        ERROR_SUCCESS) {
      WriteTextValue(writable, "Channel", channel);
      HKEY defaults = NULL;
      if (RegOpenKeyExA(writable, "Default", 0, KEY_ALL_ACCESS, &defaults) == ERROR_SUCCESS) {
        WriteTextValue(defaults, "Channel", channel);
        RegCloseKey(defaults);
      }
      RegCloseKey(writable);
    }
  }
  return TRUE;
}

void CHideDlg::SyncTGnWifiTest() {
  if (!g_b11nFamily) return;
  const char* value = IsProgramIniSwitchOn("Advance", "TGnWiFiTest") ? "1" : "0";
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  WriteTextValue(key, "TGnWifiTest", value);
  RegCloseKey(key);
}

BOOL ReadCcx2Control(DWORD* out) {
  HKEY key = NULL;
  if (!OpenHklmKey(&key, g_strDriverKeyPath)) return FALSE;
  *out = 0;
  BYTE data[kTextValueSize] = {0};
  DWORD size = sizeof data;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, "CCX2Control", NULL, &type, data, &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return FALSE;
  // The first four bytes are the result whatever the value's length. The zeroed buffer pads a
  // shorter one, so a single byte 05 reads as 5.
  memcpy(out, data, sizeof *out);
  return TRUE;
}

namespace {

// The access-point defaults, in the order they are first written. "SSID" and "WirelessMode"
// are filled in from the adapter; the lists are empty REG_MULTI_SZ values.
struct ApDefault {
  const char* name;
  const char* text;
  bool multiString;
};
// An entry with null text has to be filled in by name in CreateApDefaults, or strlen would read a
// null pointer there. A name added here makes existing sets incomplete, so the next InitAdapter
// adds it to them.
constexpr ApDefault kApDefaults[] = {
    {"SSID", nullptr, false},         {"WirelessMode", nullptr, false}, {"TransRate", "0", false},
    {"TurboRate", "0", false},        {"BGProtection", "0", false},     {"ShortSlot", "1", false},
    {"Channel", "1", false},          {"PreambleType", "0", false},     {"TXPower", "0", false},
    {"RtsThresh", "2347", false},     {"FragThresh", "0", false},       {"AuthMode", "1", false},
    {"CipherMode", "0", false},       {"WPAPSK", "", false},            {"WEPKey1Type", "0", false},
    {"WEPKey2Type", "0", false},      {"WEPKey3Type", "0", false},      {"WEPKey4Type", "0", false},
    {"WEPKeyUse", "1", false},        {"WEPKey1", "", false},           {"WEPKey2", "", false},
    {"WEPKey3", "", false},           {"WEPKey4", "", false},           {"RekeyInterval", "60", false},
    {"RekeyMethod", "0", false},      {"RadiusIP", "", false},          {"RadiusPort", "", false},
    {"RadiusKey", "", false},         {"AccessControlPolicy", "0", false},
    {"AccessControlList", "", true},  {"WdsEnable", "1", false},        {"WdsList", "", true},
    {"AutoChannelSelect", "0", false}, {"NoForwarding", "0", false},    {"HideSSID", "0", false},
    {"BeaconPeriod", "100", false},
};

bool HasAllApDefaults(HKEY key) {
  for (const ApDefault& v : kApDefaults) {
    // Without a data buffer the call tests that the value exists; its contents are not compared,
    // so changed settings still count as complete.
    if (RegQueryValueExA(key, v.name, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) return false;
  }
  return true;
}

}  // namespace

// The defaults land in one write; a set that an earlier run left partial (killed between
// values) is completed with the values it lacks, and the values it has are kept.
BOOL CHideDlg::CreateApDefaults() {
  CString path = g_strDriverKeyPath + "\\ApDefault";
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    const bool complete = HasAllApDefaults(key);
    RegCloseKey(key);
    if (complete) return TRUE;
  }
  BYTE mac[6] = {0};
  ULONG returned = 0;
  QueryOid(OID_VENDOR_PERMANENT_ADDRESS, mac, sizeof mac, &returned);
  // The key and its values are made in one transaction: a run killed half way leaves no
  // key, or every value.
  HANDLE transaction = CreateTransaction(NULL, NULL, 0, 0, 0, 0, NULL);
  if (transaction == INVALID_HANDLE_VALUE) return TRUE;
  DWORD disposition = 0;
  if (RegCreateKeyTransactedA(HKEY_LOCAL_MACHINE, path, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &key,
                              &disposition, transaction, NULL) != ERROR_SUCCESS) {
    CloseHandle(transaction);
    return TRUE;
  }
  char ssid[16];
  snprintf(ssid, sizeof ssid, "SoftAP-%02X", mac[5]);
  int mode = 9;
  NormalizeWirelessMode(&mode);
  char modeText[16];
  snprintf(modeText, sizeof modeText, "%d", mode);
  static const BYTE kEmptyMultiString[1] = {0};
  for (const ApDefault& v : kApDefaults) {
    // The create call also opens an existing key, so values already in it are skipped here and
    // keep their contents.
    if (RegQueryValueExA(key, v.name, NULL, NULL, NULL, NULL) == ERROR_SUCCESS) continue;
    const char* text = v.text;
    if (std::strcmp(v.name, "SSID") == 0) text = ssid;
    if (std::strcmp(v.name, "WirelessMode") == 0) text = modeText;
    if (v.multiString) {
      RegSetValueExA(key, v.name, 0, REG_MULTI_SZ, kEmptyMultiString, 1);
    } else {
      RegSetValueExA(key, v.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
    }
  }
  // Has to come before the handle is closed: closing the last handle of an uncommitted transaction
  // rolls its writes back.
  CommitTransaction(transaction);
  RegCloseKey(key);
  CloseHandle(transaction);
  return TRUE;
}

// Runs at start-up and again when a lost adapter is found, so WPS data left from the earlier
// adapter is cleared first.
void CHideDlg::InitAdapter(BOOL openMainDlg) {
  BOOL aBand = QueryABandSupport();
  memset(&g_WpsCredentials, 0, sizeof g_WpsCredentials);
  memset(g_WpsBssid, 0, sizeof g_WpsBssid);
  ReadEepromBit8(&g_bEepromBit8Off);
  ReadEepromBit9(&g_bEepromBit9Off);
  if (!IsStationMode()) {
    DWORD station = 0;
    ULONG returned = 0;
    SetOid(OID_VENDOR_OPERATION_MODE, &station, sizeof station, &returned, 3);
    CString line;
    line.Format("\"%s\" remove", kBridgingTool);
    StartSiblingProgram(kBridgingTool, line);
  }
  CreateApDefaults();
  // While this is set, OnTimer and OpenMainDlg return early, so a timer message dispatched during
  // these calls starts no second pass. It has to be cleared before OpenMainDlg below, which would
  // otherwise do nothing.
  m_bBusy = TRUE;
  CheckChannelForRegion();
  QueryDriverVersion();
  m_bBusy = FALSE;
  BOOL softwareOn = TRUE;
  BOOL hardwareOn = TRUE;
  if (m_NativeWifi.GetRadioState(&softwareOn, &hardwareOn)) g_bRadioOn = softwareOn;
  g_nControlMode = 2;
  g_b8021xEnabled = 1;
  m_nRescanTimer = SetTimer(IDT_RESCAN, kRescanMs, NULL);
  ApplyCurrentConfig(1, 0, aBand);
  if (openMainDlg) OpenMainDlg();
  // An open WPS page keeps the watch itself and arms this check again when it goes; both
  // reading the adapter's start flag would let either take a press from the other.
  if (!IsWpsPageOpen()) SetTimer(IDT_WPS_START, kWpsStartMs, NULL);
}

BOOL CHideDlg::SetApOpMode() {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) ==
      ERROR_SUCCESS) {
    WriteTextValue(key, "OpMode", "1");
    RegCloseKey(key);
  }
  DWORD accessPoint = 1;
  ULONG returned = 0;
  SetOid(OID_VENDOR_OPERATION_MODE, &accessPoint, sizeof accessPoint, &returned, 3);
  return TRUE;
}

void CHideDlg::OnSwitchToAp() {
  // While busy the controller keeps driving the adapter (and Exit is refused): switching it
  // to access-point mode under the running work would leave both fighting over it.
  if (m_bBusy) return;
  // Exit comes first: it closes the main window and kills the timers, so no timer pass works on
  // the adapter once its mode changes. EndDialog does not destroy the dialog at once, so the rest
  // of this handler still runs.
  OnExit();
  SetApOpMode();
  CString line;
  line.Format("\"%s\" ON Skylet Hostlet \"Quessa Wireless\" %s %d %s", kSwapTool,
              g_bUsbAdapter ? "USB" : "PCI", g_nChipFamily, g_szHardwareId);
  StartSiblingProgram(kSwapTool, line);
}
