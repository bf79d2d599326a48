// The WPS page's credential buttons that reach beyond the page: Detail shows one credential
// in the drawer's credential pane; Export Profile stores every credential as a station
// profile of the profile file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/store/ProfileIniBatch.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr int kWepKeySlots = 4;

std::string HexOf(const BYTE* bytes, std::size_t length) {
  std::string out;
  char digits[4];
  for (std::size_t i = 0; i < length; ++i) {
    snprintf(digits, sizeof digits, "%02X", bytes[i]);
    out += digits;
  }
  return out;
}

// The station profile of one credential, as the profile editor stores a new profile with
// this SSID and security. FALSE when the credential has no SSID to name it by or a secret
// could not be protected.
BOOL ExportCredential(const WpsCredential& c) {
  const std::string ssid(reinterpret_cast<const char*>(c.Ssid), WpsSsidLength(c));
  if (ssid.empty() || ssid.find('\0') != std::string::npos) return FALSE;
  const std::string key(reinterpret_cast<const char*>(c.Key), WpsKeyLength(c));
  std::vector<ProfileIniWrite> writes;
  auto put = [&writes, &ssid](const char* name, const std::string& value) { writes.push_back({ssid, name, value}); };
  auto putSecret = [&put](const char* name, const std::string& clear) {
    const CString stored = ProtectProfileValue(clear.c_str());
    if (stored.IsEmpty() && !clear.empty()) return false;
    put(name, std::string(stored));
    return true;
  };
  put("SSID", ssid);
  put("NetworkType", "1");
  put("AuthMode", std::to_string(WpsAuthMode(c.AuthType)));
  put("CipherMode", std::to_string(WpsEncryption(c.EncrType)));
  bool protectedAll = true;
  const ULONG slot = c.KeyIndex & 0x7FFFFFFF;
  if ((c.AuthType == 1 || c.AuthType == 4) && c.EncrType == 2 && slot < kWepKeySlots && !key.empty()) {
    // The profile keeps WEP keys as hexadecimal text; an ASCII key is turned into its digits.
    const bool hex = key.size() == 10 || key.size() == 26;
    const std::string digits = hex ? key : HexOf(reinterpret_cast<const BYTE*>(key.data()), key.size());
    char name[32];
    const unsigned number = static_cast<unsigned>(slot) + 1;  // 1..4
    snprintf(name, sizeof name, "WEPKey%u", number);
    protectedAll = putSecret(name, digits);
    snprintf(name, sizeof name, "WEPKey%uType", number);
    put(name, hex ? "0" : "1");
    put("WEPKeyUse", std::to_string(slot + 1));
  } else if (c.AuthType == 2 || c.AuthType == 32 || c.AuthType == 34) {
    protectedAll = putSecret("WPAPSK", key);
  }
  if (!protectedAll) return FALSE;
  ClearProfileIni(g_strNetCfgInstanceId, ssid.c_str());
  return WriteProfileIniBatch(g_strNetCfgInstanceId, kProfileFileProfiles, writes);
}

}  // namespace

void CPageWPSDlg::OnShowDetail() {
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CPageWPSProfile* pane = main != NULL ? main->m_pWpsProfilePane : NULL;
  const int row = FocusedProfileRow();
  if (row < 0 || pane == NULL || !::IsWindow(pane->GetSafeHwnd())) return;
  const int index = g_nWpsConfigMode == 1 ? 0 : row;
  if (static_cast<ULONG>(index) >= WpsCredentialCount(g_WpsCredentials)) return;
  pane->ShowCredential(g_WpsCredentials.Credentials[index]);
  OpenDrawerOnPane(kPaneWpsProfile);
}

void CPageWPSDlg::OnExportProfile() {
  const ULONG count = WpsCredentialCount(g_WpsCredentials);
  for (ULONG i = 0; i < count; ++i) ExportCredential(g_WpsCredentials.Credentials[i]);
}
