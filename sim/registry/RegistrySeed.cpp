/*
 * Builds in memory the keys and values a hive starts with, chosen by the hive's name; the database
 * is not touched here. Small helpers turn text and numbers into typed raw bytes, and RegistrySeed
 * gathers them under paths relative to the hive root. The machine hive's list also depends on what
 * OsFacts reports at the call, while a user hive's list is derived from the user name inside the
 * hive name. Optional machine keys must be added before the 32-bit mirroring step, which copies
 * only what the list already holds.
 */
#include "sim/registry/RegistrySeed.h"

#include "sim/os/OsFacts.h"

namespace sim {

namespace {
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegExpandSz = 2;
constexpr std::uint32_t kRegDword = 4;

// Only the type differs from SeedText: names such as %USERPROFILE% stay in the data unexpanded.
RegistryValue expandText(std::string name, std::string_view text) {
  RegistryValue v = SeedText(std::move(name), text);
  v.type = kRegExpandSz;
  return v;
}
}  // namespace

RegistryValue SeedText(std::string name, std::string_view text) {
  RegistryValue v;
  v.name = std::move(name);
  v.type = kRegSz;
  v.data.assign(text.begin(), text.end());
  // Even an empty text yields one byte of data.
  v.data.push_back(0);
  return v;
}

RegistryValue SeedDword(std::string name, std::uint32_t value) {
  RegistryValue v;
  v.name = std::move(name);
  v.type = kRegDword;
  // Lowest byte first whatever the host's byte order: 1 is stored as 01 00 00 00.
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return v;
}

std::vector<RegistrySeedKey> RegistrySeed(std::string_view hive) {
  if (hive == "HKLM") {
    std::vector<RegistrySeedKey> keys = {
        {"SOFTWARE\\Classes", {}},
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
         {SeedText("ProgramFilesDir", "C:\\Program Files"),
          SeedText("CommonFilesDir", "C:\\Program Files\\Common Files")}},
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", {}},
        {"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
         {SeedText("Shell", "explorer.exe"),
          SeedText("Userinit", "C:\\Windows\\system32\\userinit.exe,")}},
        {"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}",
         {SeedText("", "Network adapters"), SeedText("Class", "Net")}},
        {"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters",
         {SeedText("Hostname", OsFacts::current().computerName), SeedText("Domain", ""),
          SeedDword("EnableICMPRedirect", 1)}},
    };
    // The maker's logon component keeps its switches under a Winlogon subkey of its own.
    const OsFacts os = OsFacts::current();
    if (os.ssoInstalled) {
      RegistrySeedKey maker{"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Quessa",
                            {SeedText("SSOInstall", "1")}};
      // With no setting reported the value is absent, rather than present and empty.
      if (!os.ssoEnabled.empty()) maker.values.push_back(SeedText("SSOEnable", os.ssoEnabled));
      keys.push_back(std::move(maker));
    }
    // A 64-bit system gives its 32-bit programs a SOFTWARE of their own under Wow6432Node,
    // with the same standard keys.
    if (OsFacts::current().wow64) {
      constexpr std::string_view kSoftware = "SOFTWARE\\";
      size_t count = keys.size();
      for (size_t i = 0; i < count; ++i) {
        if (keys[i].path.compare(0, kSoftware.size(), kSoftware) != 0) continue;
        RegistrySeedKey mirrored = keys[i];
        // SOFTWARE\Classes becomes SOFTWARE\Wow6432Node\Classes; the SYSTEM keys were skipped
        // above.
        mirrored.path = "SOFTWARE\\Wow6432Node\\" + keys[i].path.substr(kSoftware.size());
        keys.push_back(std::move(mirrored));
      }
    }
    return keys;
  }
  constexpr std::string_view kUserPrefix = "HKCU:";
  // A shorter name is safe here, since substr stops at its end. "HKCU:ann" gives the user "ann"
  // and the profile C:\Users\ann.
  if (hive.substr(0, kUserPrefix.size()) == kUserPrefix) {
    std::string user(hive.substr(kUserPrefix.size()));
    std::string profile = "C:\\Users\\" + user;
    std::string computer = OsFacts::current().computerName;
    return {
        {"Environment",
         {expandText("TEMP", "%USERPROFILE%\\AppData\\Local\\Temp"),
          expandText("TMP", "%USERPROFILE%\\AppData\\Local\\Temp")}},
        {"Software\\Microsoft\\Windows\\CurrentVersion\\Run", {}},
        {"Volatile Environment",
         {SeedText("LOGONSERVER", "\\\\" + computer), SeedText("USERDOMAIN", computer),
          SeedText("USERNAME", user), SeedText("USERPROFILE", profile),
          SeedText("HOMEPATH", "\\Users\\" + user), SeedText("HOMEDRIVE", "C:"),
          SeedText("APPDATA", profile + "\\AppData\\Roaming"),
          SeedText("LOCALAPPDATA", profile + "\\AppData\\Local")}},
    };
  }
  return {};
}

}  // namespace sim
