// The simulated Native Wifi service (the auto-configuration service and its media-specific
// module): client sessions, one interface per present wireless adapter, radio state per PHY,
// scans, the available-network and BSS lists of the radio world, the connect state machine,
// the profile store, and notifications raised on the service's own thread through
// sim::Clock, so that a run under the virtual clock is the same every time.
//
// Every operation returns a Win32 error code. A stopped service refuses new sessions
// (ERROR_SERVICE_NOT_ACTIVE) and every call on the sessions it had; a session that is not
// open gives ERROR_INVALID_HANDLE; an interface GUID that is not one of the machine's gives
// ERROR_NOT_FOUND.
//
// Wireless adapters are the devices named by the world section's "interfaces" (each
// {"device": "usb-wlan", "phyTypes": [5, 6, 4, 7], "hardwareRadio": "on"}), else the
// scenario's adapter device ("adapter"."device"). Timing: world "service" {"scanMs": 1500,
// "connectStepMs": 100}.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "sim/core/MachineRoot.h"
#include "sim/wlan/ClientSessions.h"
#include "sim/wlan/ConnectPlan.h"
#include "sim/wlan/QueryLog.h"
#include "sim/wlan/ServiceSettings.h"
#include "sim/wlan/WlanRecords.h"
#include "sim/wlanprofiles/ProfileStore.h"

namespace sim {

class WlanService {
 public:
  static WlanService& get();

  // Sessions.
  DWORD open(DWORD clientVersion, DWORD* negotiatedVersion, std::uint32_t* client);
  DWORD close(std::uint32_t client);
  DWORD registerNotifications(std::uint32_t client, DWORD sources, bool ignoreDuplicates,
                              ClientSessions::Sink sink, DWORD* previousSources);

  // Interfaces.
  DWORD enumInterfaces(std::uint32_t client, std::vector<WlanInterfaceRecord>* out);
  DWORD capability(std::uint32_t client, const GUID& iface, WlanCapabilityRecord* out);
  DWORD radioState(std::uint32_t client, const GUID& iface, std::vector<WlanPhyRadio>* out);
  // Sets one PHY's software radio state (on or off); the hardware state is the switch's.
  DWORD setSoftwareRadio(std::uint32_t client, const GUID& iface, DWORD phyIndex, int state);
  DWORD interfaceState(std::uint32_t client, const GUID& iface, int* state);
  DWORD currentConnection(std::uint32_t client, const GUID& iface, WlanConnectionRecord* out);
  DWORD channel(std::uint32_t client, const GUID& iface, ULONG* out);
  DWORD rssi(std::uint32_t client, const GUID& iface, LONG* out);
  DWORD bssType(std::uint32_t client, const GUID& iface, int* out);
  DWORD setBssType(std::uint32_t client, const GUID& iface, int type);
  DWORD autoConfig(std::uint32_t client, const GUID& iface, bool* out);
  DWORD setAutoConfig(std::uint32_t client, const GUID& iface, bool on);
  DWORD backgroundScan(std::uint32_t client, const GUID& iface, bool* out);
  DWORD setBackgroundScan(std::uint32_t client, const GUID& iface, bool on);
  DWORD statistics(std::uint32_t client, const GUID& iface, WlanStatisticsRecord* out);
  // Pairs of (authentication, cipher) algorithms the adapter supports.
  DWORD authCipherPairs(std::uint32_t client, const GUID& iface, bool adhoc,
                        std::vector<std::pair<DWORD, DWORD>>* out);

  // Scans and lists.
  DWORD scan(std::uint32_t client, const GUID& iface, const std::optional<Bytes>& ssid);
  DWORD availableNetworks(std::uint32_t client, const GUID& iface, DWORD flags,
                          std::vector<WlanNetworkRecord>* out);
  // ssid: only that network; bssType 3 any.
  DWORD bssList(std::uint32_t client, const GUID& iface, const std::optional<Bytes>& ssid,
                int bssType, bool securityEnabled, std::vector<WlanBssRecord>* out);

  // Connections.
  DWORD connect(std::uint32_t client, const GUID& iface, const WlanConnectRequest& request);
  DWORD disconnect(std::uint32_t client, const GUID& iface);

  // Profiles (the store of sim/wlanprofiles, on the interface, for the signed-in user).
  DWORD setProfile(std::uint32_t client, const GUID& iface, bool allUsers, const std::wstring& xml,
                   bool overwrite, DWORD* reasonCode);
  DWORD getProfile(std::uint32_t client, const GUID& iface, const std::wstring& name, StoredProfile* out);
  DWORD listProfiles(std::uint32_t client, const GUID& iface, std::vector<StoredProfile>* out);
  DWORD deleteProfile(std::uint32_t client, const GUID& iface, const std::wstring& name);
  DWORD setProfileList(std::uint32_t client, const GUID& iface, const std::vector<std::wstring>& names);
  DWORD setProfilePosition(std::uint32_t client, const GUID& iface, const std::wstring& name, DWORD position);
  DWORD setEapUserData(std::uint32_t client, const GUID& iface, const std::wstring& name, bool allUsers,
                       const std::wstring& xml);

  // The adapter's side of the link. The driver answers its link OIDs from the network the
  // station is joined to, and a disassociate it is told to do ends the service's connection
  // too, as the media-specific module hears of it from the miniport.
  struct LinkFacts {
    AccessPoint ap;              // the access point or, for an ad hoc cell, the cell itself
    bool ownCell = false;        // an ad hoc cell the station started
    std::int64_t connectedAt = 0;  // clock tick of the association
  };
  std::optional<LinkFacts> linkFor(const std::string& deviceId);
  void driverDisassociated(const std::string& deviceId);
  // The driver was told to join the network of that SSID (OID_802_11_SSID): a connection the
  // driver dropped just before rejoins it, as the service's own reconnect would.
  void driverJoinRequested(const std::string& deviceId, const std::vector<std::uint8_t>& ssid);

  // The machine and the tests.
  // Stops the service: every session ends (no notification after this returns).
  void stop();
  void start();
  bool running();
  // The next `count` capability queries on the interface fail with `error`.
  void failCapability(const GUID& iface, int count, DWORD error = kNotReady);
  // The next `count` scans on the interface end with a scan-fail notification of `reason`.
  void failScans(const GUID& iface, int count, DWORD reason);
  // The adapter's radio switch.
  bool setHardwareRadio(const GUID& iface, bool on);
  // Forgets every session, interface state and fault (the machine was rebuilt).
  void reset();
  // Every query of an interface's state the service answered; emptied by reset.
  QueryLog& queries() { return queries_; }

  static constexpr DWORD kNotReady = 21;  // ERROR_NOT_READY

 private:
  struct Connection {
    ConnectPlan plan;
    int mode = 0;
    std::wstring profileName;
    DWORD flags = 0;
  };
  struct Interface {
    std::string deviceId;
    std::uint64_t arrival = 0;
    GUID guid{};
    std::string guidText;
    std::wstring description;
    std::vector<DWORD> phyTypes;
    std::vector<WlanPhyRadio> radio;
    int state = 4;
    int desiredBssType = 1;
    bool autoConfig = true;
    bool backgroundScan = true;
    std::vector<AccessPoint> seen;           // the networks of the last scan
    ULONGLONG seenAt = 0;                    // FILETIME of that scan
    std::optional<Connection> connection;    // once associated
    std::optional<Connection> pending;       // an attempt under way
    std::optional<Connection> droppedByDriver;  // ended by a driver-level disassociate
    std::uint64_t attempt = 0;               // bumped by every connect and disconnect
    std::uint64_t scanId = 0;
    int capabilityFailures = 0;
    DWORD capabilityError = 0;
    std::vector<DWORD> scanFailures;
    std::uint64_t connectedAt = 0;
  };

  WlanService();
  // Checks the session and finds the interface (refreshing the interface list first).
  DWORD lookupLocked(std::uint32_t client, const GUID& iface, Interface** out);
  DWORD checkClientLocked(std::uint32_t client);
  void refreshLocked();
  // newRoot: the machine moved (or nothing was built yet), so the profile store reloads.
  void rebuildLocked(bool newRoot);
  Interface* findLocked(const GUID& iface);
  std::string userLocked();
  bool radioOn(const Interface& i) const;
  void takeSnapshotLocked(Interface& i);
  // The scenario's settings for the service, read again only when the scenario changes.
  const ServiceSettings& settings();
  std::int64_t scanMs();
  std::int64_t stepMs();

  // Notifications: queued in order, raised `delay` ms from now on the service's thread.
  void raise(const WlanEvent& e, std::int64_t delay = 0);
  WlanEvent connectionEvent(const Interface& i, DWORD source, DWORD code, const Connection& c,
                            DWORD reason) const;
  void scheduleDisconnectLocked(Interface& i, DWORD reason, std::int64_t at);
  void scheduleConnectLocked(Interface& i, Connection c, std::int64_t at);
  void onWorldChanged();
  // The service's own connect when the radio comes on or the interface arrives: the first
  // auto-mode profile, in the interface's preference order, whose network is in reach.
  void autoConnectLocked(Interface& i);
  DWORD profileChanged(const Interface& i, DWORD result);

  std::recursive_mutex mutex_;
  ClientSessions sessions_;
  QueryLog queries_;
  std::map<std::string, Interface> interfaces_;  // by GUID text, enumeration order kept below
  std::vector<std::string> order_;
  bool running_ = true;
  std::uint64_t builtGeneration_ = 0;
  RootSeen root_;
  bool built_ = false;
  // The devices' change count the interfaces were last matched with.
  static constexpr std::uint64_t kNoDevicesSeen = ~std::uint64_t{0};
  std::uint64_t devicesSeen_ = kNoDevicesSeen;
  bool announceArrivals_ = false;
  int worldListener_ = 0;
  ServiceSettings settings_;
  std::uint64_t settingsGeneration_ = 0;
  std::uint64_t epoch_ = 1;  // bumped by reset/stop: events of an older epoch do nothing
};

}  // namespace sim
