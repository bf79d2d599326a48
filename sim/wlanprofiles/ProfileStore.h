// The Native Wifi service's profile store: the WLAN profiles of each interface, all-user and
// per-user, in one preference list per interface, kept under the machine root.
//
// The service (sim/wlan) calls it for WlanSetProfile, WlanGetProfile, WlanGetProfileList,
// WlanDeleteProfile, WlanSetProfilePosition, WlanSetProfileList and
// WlanSetProfileEapXmlUserData; the Native Wifi API layer above the service checks handles
// and pointers, the store checks everything about the documents and the names.
//
// Documents are validated as the real service does: well-formed XML; the WLAN profile
// schema (v1 namespace) element by element, in order, with its cardinalities and
// enumerations; the OneX and EapHost configuration schemas inside MSM/security/OneX; the
// published rules on which authentication/encryption/useOneX triples an ESS or an IBSS
// profile may carry, and on the shape of keys. A refused document leaves the store unchanged
// and reports ERROR_BAD_PROFILE with a WLAN_REASON_CODE (sim/wlanprofiles/WlanReason.h).
//
// Interfaces are named by their GUID text ("{xxxxxxxx-xxxx-...}"), users by their account
// name. A user sees the all-user profiles and their own; positions are positions in that view
// (position 0 is the first profile WlanGetProfileList returns to that user).
//
// Persistence: one file per interface, MachineRoot::folder("wlansvc/profiles/<interface>")
// / "profiles.json" (mode 0600), replaced atomically after every change, holding each
// profile's document as given, its owner ("all" or "user:<name>") and the order. Nothing
// saved is dropped: a file that is no store is renamed "profiles.json.damaged-<n>" and
// reported on stderr; an entry the store does not take in (unknown owner, a document it
// refuses, a second profile of a name) is written back as it was; a file that is there but
// cannot be read makes every change fail with ERROR_CANTWRITE. EAP user data
// carry passwords and are kept in memory only (they are asked for again after a restart of the
// machine), never written to disk. Shared keys are written protected (KeyAtRest.h): no clear
// key is ever on disk. Nothing here logs key material or passwords.
//
// Thread-safe: every operation takes the store's lock; nothing calls out while holding it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "sim/wlanprofiles/EapUserCredentials.h"
#include "sim/wlanprofiles/ParsedProfile.h"
#include "sim/wlanprofiles/WlanReason.h"

namespace sim {

// One profile as the store keeps it.
struct StoredProfile {
  std::wstring name;
  bool allUsers = true;       // false: a per-user profile of `user`
  std::string user;           // owner of a per-user profile, empty for all-user profiles
  std::wstring xml;           // the document exactly as it was set
  std::wstring protectedXml;  // the same with its shared key protected, as the file keeps it
  ParsedProfile parsed;
  // EAP user data that apply to the asking user (theirs, else the all-user data), when set.
  std::optional<EapUserCredentials> eapUserData;
  std::optional<std::wstring> eapUserDataXml;
};

class ProfileStore {
 public:
  // Longer documents (profiles and EAP user data) are refused with ERROR_BAD_PROFILE and
  // WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA before they are parsed.
  static constexpr std::size_t kLargestDocumentChars = 256 * 1024;

  // The machine's store; loads the saved profiles lazily, per interface, on first use.
  static ProfileStore& get();

  // WlanSetProfile. allUsers true: an all-user profile (flags 0); false: a per-user profile of
  // `user` (WLAN_PROFILE_USER). Returns ERROR_SUCCESS; ERROR_BAD_PROFILE with *reasonCode set;
  // ERROR_ALREADY_EXISTS when a profile of that name is visible to the user and overwrite is
  // false, or when overwrite is true but the existing profile is of the other type (all-user
  // versus per-user); ERROR_INVALID_PARAMETER for an empty interface; ERROR_CANTWRITE when the
  // store cannot be saved (nothing changes then). *reasonCode (when not null) is
  // WLAN_REASON_CODE_SUCCESS unless the profile was refused. A new profile goes to the top of
  // the list; an overwritten one keeps its position.
  DWORD set(std::string_view interfaceGuid, std::string_view user, bool allUsers,
            std::wstring_view xml, bool overwrite, DWORD* reasonCode);

  // WlanGetProfile: the profile named `name` (case-sensitive) visible to `user`.
  // ERROR_SUCCESS, or ERROR_NOT_FOUND.
  DWORD get(std::string_view interfaceGuid, std::string_view user, std::wstring_view name,
            StoredProfile* out);

  // WlanGetProfileList: the profiles visible to `user`, in preference order.
  std::vector<StoredProfile> list(std::string_view interfaceGuid, std::string_view user);

  // WlanDeleteProfile. ERROR_SUCCESS, ERROR_NOT_FOUND, ERROR_CANTWRITE.
  DWORD remove(std::string_view interfaceGuid, std::string_view user, std::wstring_view name);

  // WlanSetProfilePosition: moves the profile to `position` of the user's view; a position
  // past the end moves it to the end. ERROR_SUCCESS, ERROR_NOT_FOUND, ERROR_CANTWRITE.
  DWORD setPosition(std::string_view interfaceGuid, std::string_view user,
                    std::wstring_view name, DWORD position);

  // WlanSetProfileList: the user's view in exactly this order. Every visible profile must be
  // named once: ERROR_INVALID_PARAMETER otherwise (unknown, repeated or missing names);
  // ERROR_NOT_FOUND for a name that is not a visible profile.
  DWORD setList(std::string_view interfaceGuid, std::string_view user,
                const std::vector<std::wstring>& names);

  // WlanSetProfileEapXmlUserData. forAllUsers: WLAN_SET_EAPHOST_DATA_ALL_USERS. The document
  // must be a valid EapHostUserCredentials document for the profile's EAP method.
  // ERROR_SUCCESS; ERROR_NOT_FOUND (no such profile); ERROR_NOT_SUPPORTED (the profile does
  // not use 802.1X); ERROR_BAD_PROFILE (the document is not valid, or for another method;
  // *reasonCode, when not null, says why).
  DWORD setEapUserData(std::string_view interfaceGuid, std::string_view user,
                       std::wstring_view name, bool forAllUsers, std::wstring_view xml,
                       DWORD* reasonCode = nullptr);

  // The interface is gone from the machine (or the test wants a clean slate): forgets its
  // profiles in memory and on disk.
  void clearInterface(std::string_view interfaceGuid);
  // Forgets everything in memory, so the next call reads the machine root again (a restart
  // of the service; tests point the machine root elsewhere and call this).
  void reload();

  // Validates one WLAN profile document without storing it.
  static ProfileParse parse(std::wstring_view xml);
  // The same for a document in UTF-8 (the fuzz target and tests feed bytes).
  static ProfileParse parseUtf8(std::string_view xml);
  // Validates one EapHostUserCredentials document.
  static EapUserDataParse parseEapUserData(std::wstring_view xml);

 private:
  struct State;  // the interfaces' lists, loaded lazily

  ProfileStore();
  ~ProfileStore();

  std::mutex mutex_;
  std::unique_ptr<State> state_;
};

}  // namespace sim
