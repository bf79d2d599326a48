#include "sim/wlanprofiles/ProfileStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/base/WinError.h"
#include "sim/core/ErrorLine.h"
#include "sim/core/MachineRoot.h"
#include "sim/wlanprofiles/EapConfigParser.h"
#include "sim/wlanprofiles/EapUserDataParser.h"
#include "sim/wlanprofiles/KeyAtRest.h"
#include "sim/wlanprofiles/ProfileParser.h"
#include "sim/wlanprofiles/StoreLimits.h"
#include "sim/wlanprofiles/WideText.h"

namespace sim {
namespace {

constexpr const char* kFileName = "profiles.json";
// ERROR_NOT_ENOUGH_QUOTA: past the store's bounds.
constexpr DWORD kNotEnoughQuota = 1816;
constexpr int kFileMode = 0600;  // the documents hold keys
constexpr std::string_view kAllUsersOwner = "all";
constexpr std::string_view kUserOwnerPrefix = "user:";
// The service takes documents of any length; one this long is no profile, and it is refused
// before the parser spends time on it.
constexpr std::size_t kLargestDocument = ProfileStore::kLargestDocumentChars;

// A folder name for an interface: its GUID text when that is plainly safe, else the hex of
// its bytes, so no interface name can reach outside the store.
std::string folderName(std::string_view guid) {
  const bool safe = !guid.empty() && guid != "." && guid != ".." &&
                    std::all_of(guid.begin(), guid.end(), [](char c) {
                      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '{' || c == '}' || c == '-' ||
                             c == '_' || c == '.';
                    });
  if (safe) return std::string(guid);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out = "x";
  for (const unsigned char c : guid) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0F]);
  }
  return out;
}

std::filesystem::path fileOf(std::string_view guid) {
  return MachineRoot::folder("wlansvc/profiles/" + folderName(guid)) / kFileName;
}

struct EapData {
  std::wstring xml;
  EapUserCredentials credentials;
};

struct Entry {
  std::wstring name;
  bool allUsers = true;
  std::string user;
  std::wstring xml;
  std::string atRest;  // the document as the file keeps it: its shared key protected
  std::string sealed;  // when it differs: the document as given, sealed (it holds the key)
  ParsedProfile parsed;
  std::map<std::string, EapData> eap;  // by user; "" holds the data set for all users
};

struct Interface {
  std::vector<Entry> entries;  // the preference list, first preferred
  // Saved entries this store does not understand (another version's, or damaged by hand),
  // and members of the file it does not know: written back exactly as they were read.
  std::vector<nlohmann::json> kept;
  nlohmann::json otherMembers = nlohmann::json::object();
  bool unreadable = false;  // the file is there but could not be read: never written over
};

// A file that cannot be read as a store is moved aside, never overwritten by the next save:
// the user (or a later version) may still get the profiles out of it.
void KeepAside(const std::filesystem::path& file, const char* why) {
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file, aside, ec);
    WriteErrorLine("skylet: wlan profile store " + file.string() + " " + why + "; kept as " +
                   (ec ? std::string("(could not be moved)") : aside.string()));
    return;
  }
}

}  // namespace

struct ProfileStore::State {
  std::map<std::string, Interface, std::less<>> interfaces;

  static bool visible(const Entry& e, std::string_view user) {
    return e.allUsers || e.user == user;
  }

  static std::optional<std::size_t> findVisible(const Interface& iface, std::string_view user,
                                                std::wstring_view name) {
    for (std::size_t i = 0; i < iface.entries.size(); ++i) {
      const Entry& e = iface.entries[i];
      if (visible(e, user) && e.name == name) return i;
    }
    return std::nullopt;
  }

  static std::vector<std::size_t> visibleIndices(const Interface& iface, std::string_view user) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < iface.entries.size(); ++i) {
      if (visible(iface.entries[i], user)) out.push_back(i);
    }
    return out;
  }

  Interface& load(std::string_view guid) {
    if (auto it = interfaces.find(guid); it != interfaces.end()) return it->second;
    Interface& iface = interfaces[std::string(guid)];
    const std::filesystem::path file = fileOf(guid);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return iface;
    if (const auto size = std::filesystem::file_size(file, ec);
        !ec && size > kLargestProfileStoreFileBytes) {
      // Not read at all: its size alone would stall the start, and it may still hold what the
      // user wants back.
      iface.unreadable = true;
      WriteErrorLine("skylet: wlan profile store " + file.string() + " is " + std::to_string(size) +
                     " bytes, more than the " + std::to_string(kLargestProfileStoreFileBytes) +
                     " a store may hold; it is kept as it is and changes are refused");
      return iface;
    }
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
      // There but unreadable: saving now would write over profiles this store never saw.
      iface.unreadable = true;
      WriteErrorLine("skylet: wlan profile store " + file.string() +
                     " cannot be read; changes are refused");
      return iface;
    }
    auto doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("profiles") ||
        !doc["profiles"].is_array()) {
      KeepAside(file, "is not a profile store");
      return iface;
    }
    for (auto& [member, value] : doc.items()) {
      if (member != "profiles" && member != "version") iface.otherMembers[member] = value;
    }
    // Every saved document is judged again: a file edited or damaged on disk must not bring
    // in a profile the service would have refused. What is not taken in is kept as it was.
    bool notTaken = false;
    for (const auto& item : doc["profiles"]) {
      std::optional<Entry> e = entryOf(item);
      if (!e || conflict(iface, *e)) {
        iface.kept.push_back(item);
        notTaken = true;
        continue;
      }
      iface.entries.push_back(std::move(*e));
    }
    // Without the service key the sealed profiles cannot be taken in; saving now would add a
    // second entry for each one the program sets again.
    if (notTaken && !keyatrest::keyAvailable()) {
      iface.unreadable = true;
      WriteErrorLine("skylet: wlan profile store " + file.string() +
                     " holds profiles the service key is needed for; changes are refused");
    }
    return iface;
  }

  static std::optional<Entry> entryOf(const nlohmann::json& item) {
    if (!item.is_object() || !item.contains("owner") || !item.contains("xml") ||
        !item["owner"].is_string() || !item["xml"].is_string())
      return std::nullopt;
    const std::string owner = item["owner"].get<std::string>();
    const std::string atRest = item["xml"].get<std::string>();
    // A key this machine protected opens again; one that does not is left in the file.
    std::optional<std::string> revealed;
    std::string sealed;
    if (item.contains("sealed") && item["sealed"].is_string()) {
      sealed = item["sealed"].get<std::string>();
      revealed = keyatrest::open(sealed);
    } else {
      revealed = keyatrest::reveal(atRest);
    }
    if (!revealed) return std::nullopt;
    const std::string& xml = *revealed;
    Entry e;
    e.atRest = atRest;
    e.sealed = sealed;
    if (owner == kAllUsersOwner) {
      e.allUsers = true;
    } else if (owner.rfind(kUserOwnerPrefix, 0) == 0 && owner.size() > kUserOwnerPrefix.size()) {
      e.allUsers = false;
      e.user = owner.substr(kUserOwnerPrefix.size());
    } else {
      return std::nullopt;
    }
    ProfileParse parsed = ProfileParser::parse(xml);
    if (!parsed.profile) return std::nullopt;
    e.name = parsed.profile->name;
    e.xml = widetext::fromUtf8(xml);
    e.parsed = std::move(*parsed.profile);
    return e;
  }

  // A profile of that name that e's owner would also see (or, for an all-user profile, that
  // anyone would).
  static bool conflict(const Interface& iface, const Entry& e) {
    return std::any_of(iface.entries.begin(), iface.entries.end(), [&](const Entry& other) {
      return other.name == e.name && (e.allUsers || other.allUsers || other.user == e.user);
    });
  }

  // ERROR_SUCCESS, ERROR_CANTWRITE, or ERROR_NOT_ENOUGH_QUOTA for a file past the bound.
  static DWORD save(std::string_view guid, const Interface& iface) {
    if (iface.unreadable) return ERROR_CANTWRITE;
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : iface.entries) {
      const std::string owner =
          e.allUsers ? std::string(kAllUsersOwner) : std::string(kUserOwnerPrefix) + e.user;
      nlohmann::json item = {{"name", widetext::toUtf8(e.name).value_or("")},
                             {"owner", owner},
                             {"xml", e.atRest}};
      if (!e.sealed.empty()) item["sealed"] = e.sealed;
      list.push_back(std::move(item));
    }
    for (const nlohmann::json& item : iface.kept) list.push_back(item);
    nlohmann::json doc = iface.otherMembers;
    doc["version"] = 1;
    doc["profiles"] = list;
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLargestProfileStoreFileBytes) return kNotEnoughQuota;
    return WriteFileAtomic(fileOf(guid), text, kFileMode) ? ERROR_SUCCESS : ERROR_CANTWRITE;
  }
};

ProfileStore::ProfileStore() : state_(std::make_unique<State>()) {}
ProfileStore::~ProfileStore() = default;

ProfileStore& ProfileStore::get() {
  static ProfileStore* store = new ProfileStore();  // lives as long as the process
  return *store;
}

ProfileParse ProfileStore::parse(std::wstring_view xml) {
  if (xml.size() > kLargestDocument)
    return ProfileParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  const auto utf8 = widetext::toUtf8(xml);
  if (!utf8) return ProfileParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  return ProfileParser::parse(*utf8);
}

ProfileParse ProfileStore::parseUtf8(std::string_view xml) {
  if (xml.size() > kLargestDocument)
    return ProfileParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  return ProfileParser::parse(xml);
}

EapUserDataParse ProfileStore::parseEapUserData(std::wstring_view xml) {
  if (xml.size() > kLargestDocument)
    return EapUserDataParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  const auto utf8 = widetext::toUtf8(xml);
  if (!utf8)
    return EapUserDataParse{ERROR_BAD_PROFILE, wlanreason::kInvalidProfileSchema, std::nullopt};
  return EapUserDataParser::parse(*utf8);
}

DWORD ProfileStore::set(std::string_view interfaceGuid, std::string_view user, bool allUsers,
                        std::wstring_view xml, bool overwrite, DWORD* reasonCode) {
  if (reasonCode) *reasonCode = wlanreason::kSuccess;
  if (interfaceGuid.empty() || (!allUsers && user.empty())) return ERROR_INVALID_PARAMETER;
  // A key this machine protected (a document WlanGetProfile handed out) is taken as its clear
  // key; one that does not open stays protected, and the rules refuse it.
  std::wstring given(xml);
  if (xml.size() <= kLargestDocument) {
    if (auto utf8 = widetext::toUtf8(xml)) {
      if (auto revealed = keyatrest::reveal(*utf8); revealed && *revealed != *utf8)
        given = widetext::fromUtf8(*revealed);
    }
  }
  xml = given;
  ProfileParse parsed = parse(xml);
  if (!parsed.profile) {
    if (reasonCode) *reasonCode = parsed.reason;
    return parsed.error;
  }

  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  Entry fresh;
  fresh.name = parsed.profile->name;
  fresh.allUsers = allUsers;
  fresh.user = allUsers ? std::string() : std::string(user);
  fresh.xml = std::wstring(xml);
  fresh.parsed = std::move(*parsed.profile);
  // The key goes to disk protected, or the profile is not taken: never in clear.
  const std::string utf8 = widetext::toUtf8(xml).value_or("");
  std::optional<std::string> atRest = keyatrest::protect(utf8);
  if (!atRest) return ERROR_CANTWRITE;
  if (*atRest != utf8) {
    // The document exactly as given comes back after a restart, sealed so its key is not
    // in clear on disk.
    std::optional<std::string> sealed = keyatrest::seal(utf8);
    if (!sealed) return ERROR_CANTWRITE;
    fresh.sealed = std::move(*sealed);
  }
  fresh.atRest = std::move(*atRest);

  // The profile this one would replace: same name, same kind, same owner.
  std::optional<std::size_t> same;
  for (std::size_t i = 0; i < iface.entries.size(); ++i) {
    const Entry& e = iface.entries[i];
    if (e.name != fresh.name) continue;
    if (e.allUsers == fresh.allUsers && e.user == fresh.user) {
      same = i;
    } else if (e.allUsers || fresh.allUsers) {
      return ERROR_ALREADY_EXISTS;  // the other kind of profile holds the name
    }
  }
  if (same && !overwrite) return ERROR_ALREADY_EXISTS;
  if (!same && iface.entries.size() + iface.kept.size() >= kMostProfilesPerInterface)
    return kNotEnoughQuota;

  std::vector<Entry> before = iface.entries;
  if (same) {
    // An overwritten profile keeps its place in the list and its EAP user data.
    fresh.eap = std::move(iface.entries[*same].eap);
    iface.entries[*same] = std::move(fresh);
  } else {
    iface.entries.insert(iface.entries.begin(), std::move(fresh));
  }
  if (const DWORD saved = State::save(interfaceGuid, iface); saved != ERROR_SUCCESS) {
    iface.entries = std::move(before);
    return saved;
  }
  return ERROR_SUCCESS;
}

namespace {

StoredProfile toStored(const Entry& e, std::string_view user) {
  StoredProfile out;
  out.name = e.name;
  out.allUsers = e.allUsers;
  out.user = e.user;
  out.xml = e.xml;
  out.protectedXml = widetext::fromUtf8(e.atRest);
  out.parsed = e.parsed;
  auto it = e.eap.find(std::string(user));
  if (it == e.eap.end()) it = e.eap.find(std::string());
  if (it != e.eap.end()) {
    out.eapUserData = it->second.credentials;
    out.eapUserDataXml = it->second.xml;
  }
  return out;
}

}  // namespace

DWORD ProfileStore::get(std::string_view interfaceGuid, std::string_view user,
                        std::wstring_view name, StoredProfile* out) {
  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  const auto at = State::findVisible(iface, user, name);
  if (!at) return ERROR_NOT_FOUND;
  if (out) *out = toStored(iface.entries[*at], user);
  return ERROR_SUCCESS;
}

std::vector<StoredProfile> ProfileStore::list(std::string_view interfaceGuid,
                                              std::string_view user) {
  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  std::vector<StoredProfile> out;
  for (const std::size_t i : State::visibleIndices(iface, user))
    out.push_back(toStored(iface.entries[i], user));
  return out;
}

DWORD ProfileStore::remove(std::string_view interfaceGuid, std::string_view user,
                           std::wstring_view name) {
  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  const auto at = State::findVisible(iface, user, name);
  if (!at) return ERROR_NOT_FOUND;
  std::vector<Entry> before = iface.entries;
  iface.entries.erase(iface.entries.begin() + static_cast<std::ptrdiff_t>(*at));
  if (State::save(interfaceGuid, iface) != ERROR_SUCCESS) {
    iface.entries = std::move(before);
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

DWORD ProfileStore::setPosition(std::string_view interfaceGuid, std::string_view user,
                                std::wstring_view name, DWORD position) {
  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  const auto at = State::findVisible(iface, user, name);
  if (!at) return ERROR_NOT_FOUND;
  std::vector<Entry> before = iface.entries;
  Entry moving = std::move(iface.entries[*at]);
  iface.entries.erase(iface.entries.begin() + static_cast<std::ptrdiff_t>(*at));
  // Positions count in the user's view; profiles the user cannot see keep their places.
  const auto view = State::visibleIndices(iface, user);
  const std::size_t insertAt = position < view.size() ? view[position] : iface.entries.size();
  iface.entries.insert(iface.entries.begin() + static_cast<std::ptrdiff_t>(insertAt),
                       std::move(moving));
  if (State::save(interfaceGuid, iface) != ERROR_SUCCESS) {
    iface.entries = std::move(before);
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

DWORD ProfileStore::setList(std::string_view interfaceGuid, std::string_view user,
                            const std::vector<std::wstring>& names) {
  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  const auto view = State::visibleIndices(iface, user);
  std::vector<std::size_t> order;
  std::set<std::wstring> seen;
  for (const std::wstring& name : names) {
    const auto at = State::findVisible(iface, user, name);
    if (!at) return ERROR_NOT_FOUND;
    if (!seen.insert(name).second) return ERROR_INVALID_PARAMETER;
    order.push_back(*at);
  }
  if (order.size() != view.size()) return ERROR_INVALID_PARAMETER;
  std::vector<Entry> before = iface.entries;
  for (std::size_t k = 0; k < view.size(); ++k) iface.entries[view[k]] = before[order[k]];
  if (State::save(interfaceGuid, iface) != ERROR_SUCCESS) {
    iface.entries = std::move(before);
    return ERROR_CANTWRITE;
  }
  return ERROR_SUCCESS;
}

DWORD ProfileStore::setEapUserData(std::string_view interfaceGuid, std::string_view user,
                                   std::wstring_view name, bool forAllUsers,
                                   std::wstring_view xml, DWORD* reasonCode) {
  if (reasonCode) *reasonCode = wlanreason::kSuccess;
  EapUserDataParse parsed = parseEapUserData(xml);

  std::lock_guard lock(mutex_);
  Interface& iface = state_->load(interfaceGuid);
  const auto at = State::findVisible(iface, user, name);
  if (!at) return ERROR_NOT_FOUND;
  Entry& e = iface.entries[*at];
  if (!e.parsed.useOneX || !e.parsed.oneX || !e.parsed.oneX->eap) return ERROR_NOT_SUPPORTED;
  if (!parsed.credentials) {
    if (reasonCode) *reasonCode = parsed.reason;
    return parsed.error;
  }
  // Credentials are for one method; those of another would never be asked for.
  const EapConfig& method = *e.parsed.oneX->eap;
  const EapUserCredentials& c = *parsed.credentials;
  const bool innerMatches = c.innerMethodType == 0 || method.innerMethodType == 0 ||
                            c.innerMethodType == method.innerMethodType;
  if (c.methodType != method.methodType || !innerMatches) {
    if (reasonCode) *reasonCode = wlanreason::kInvalidProfileSchema;
    return ERROR_BAD_PROFILE;
  }
  e.eap[forAllUsers ? std::string() : std::string(user)] =
      EapData{std::wstring(xml), std::move(*parsed.credentials)};
  return ERROR_SUCCESS;
}

void ProfileStore::clearInterface(std::string_view interfaceGuid) {
  std::lock_guard lock(mutex_);
  if (auto it = state_->interfaces.find(interfaceGuid); it != state_->interfaces.end())
    state_->interfaces.erase(it);
  std::error_code ec;
  std::filesystem::remove(fileOf(interfaceGuid), ec);
}

void ProfileStore::reload() {
  std::lock_guard lock(mutex_);
  state_->interfaces.clear();
}

}  // namespace sim
