/*
 * Resets the active station settings by walking a fixed table and writing each value into the
 * Config section of the station file. Every key is a separate write, so a run that stops midway
 * leaves the later keys with their old values.
 */
#include "profiles/CPageProfileDlg.h"

#include "controller/CoreGlobals.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

// One key and the text it is reset to; an empty text blanks the value.
struct ConfigReset {
  const char* key;
  const char* value;
};

// In this order; the keys not named keep their values.
constexpr ConfigReset kConfigReset[] = {
    {"SSID", ""},           {"NetworkType", "1"},   {"AuthMode", "0"},
    {"CipherMode", "1"},    {"WEPKey1Type", ""},    {"WEPKey2Type", ""},
    {"WEPKey3Type", ""},    {"WEPKey4Type", ""},    {"CurProfile", ""},
    {"LeapEnabled", ""},    {"LeapUserName", ""},   {"LeapPassword", ""},
    {"TunnelID", ""},       {"TunnelProtocol", ""}, {"Use8021X", "0"},
    {"ServerCertLen", "0"}, {"ServerCertData", ""}, {"ClientCertLen", "0"},
    {"ClientCertData", ""},
};

}  // namespace

void CPageProfileDlg::ClearCurrentProfile() {
  for (const ConfigReset& reset : kConfigReset) {
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", reset.key, reset.value);
  }
}
