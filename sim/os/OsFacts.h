// What the simulated machine says about its operating system and the signed-in user: the
// version numbers GetVersionEx reports, whether the process runs under WOW64, the user's
// name and the kind of token the process gets, the local time offset, and the version
// resources of files. Read from the scenario's "os" section; re-read whenever the scenario
// changes (sim::Scenario::generation()).
//
// Local time is UTC plus a fixed offset ("utcOffsetMinutes", default 0) with no daylight
// saving, so a run gives the same local times wherever and whenever it happens.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sim {

enum class TokenKind {
  // Full administrator token: Administrators enabled.
  Administrator,
  // A user outside the Administrators group.
  Standard,
  // An administrator's filtered token under UAC: Administrators present for deny only.
  DenyOnly,
};

struct FileVersionFact {
  std::uint16_t version[4] = {0, 0, 0, 0};  // major, minor, build, revision
  std::string date;                          // "YYYY-MM-DD", for the file's time stamp
  // StringFileInfo entries beyond FileVersion ("LegalCopyright", "ProductName", ...).
  std::map<std::string, std::string> strings;
};

class OsFacts {
 public:
  // VER_PLATFORM_WIN32_NT
  std::uint32_t platformId = 2;
  std::uint32_t major = 6;
  std::uint32_t minor = 0;
  std::uint32_t build = 6002;
  std::string servicePack = "Service Pack 2";
  std::uint16_t servicePackMajor = 2;
  std::uint16_t servicePackMinor = 0;
  std::uint16_t suiteMask = 0x0100;  // VER_SUITE_SINGLEUSERTS
  // VER_NT_WORKSTATION 1, VER_NT_DOMAIN_CONTROLLER 2, VER_NT_SERVER 3
  std::uint8_t productType = 1;
  bool wow64 = false;
  std::string userName = "skylet";
  std::string computerName = "SKYLET-PC";
  TokenKind token = TokenKind::Administrator;
  int utcOffsetMinutes = 0;
  // The maker's logon component for single sign-on (only its registry key: the component is
  // known by its name alone): installed, and the "SSOEnable" it starts with (none: absent).
  bool ssoInstalled = false;
  std::string ssoEnabled;
  // Keyed by the upper-cased Windows path with backslashes.
  std::map<std::string, FileVersionFact> fileVersions;

  // The facts of the current scenario (a copy: cheap, and safe against a concurrent change).
  static OsFacts current();

  // Parses an "os" section; members that are missing or of the wrong type keep the defaults.
  static OsFacts fromJson(const nlohmann::json& os);

  // The key under which fileVersions stores a path.
  static std::string fileKey(const std::string& windowsPath);
  // "1.2.3.4" into four numbers; false when it is not two to four dot-separated numbers
  // below 65536.
  static bool parseVersion(const std::string& text, std::uint16_t out[4]);
};

}  // namespace sim
