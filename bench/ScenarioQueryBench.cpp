// What a query of the Native Wifi service costs in a crowded world: 10,000 access points.
// The service reads its settings from records made once per scenario; before, every query
// took a copy of the scenario's whole "world" member, which BM_CopyOfTheWorldMember shows for
// comparison (the cost each query used to pay on top); the in-range list the adapter's WPS
// queries read was a copy of every access point in range per query, now one kept list.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/wlan/WlanService.h"
#include "sim/world/World.h"

namespace {

constexpr int kAccessPoints = 10000;

struct CrowdedMachine {
  CrowdedMachine() {
    std::string base = (std::filesystem::temp_directory_path() / "skylet-bench-XXXXXX").string();
    root = ::mkdtemp(base.data()) ? base : std::string();
    sim::MachineRoot::set(root);
    nlohmann::json scenario = sim::Scenario::embeddedDefault();
    nlohmann::json& networks = scenario["world"]["networks"];
    networks = nlohmann::json::array();
    for (int i = 0; i < kAccessPoints; ++i) {
      char bssid[18];
      std::snprintf(bssid, sizeof bssid, "00-1F-%02X-%02X-%02X-10", (i >> 16) & 0xFF, (i >> 8) & 0xFF, i & 0xFF);
      networks.push_back({{"id", "ap" + std::to_string(i)}, {"ssid", "Net-" + std::to_string(i)},
                          {"bssid", bssid}, {"channel", 1 + i % 11}, {"signal", -40 - i % 50},
                          {"security", {{"type", "wpa2-psk"}, {"passphrase", "crowded-air-" + std::to_string(i)}}}});
    }
    sim::Scenario::set(std::move(scenario));
  }
  ~CrowdedMachine() {
    sim::MachineRoot::set({});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
};

CrowdedMachine& Machine() {
  static CrowdedMachine machine;
  return machine;
}

void BM_EnumInterfaces(benchmark::State& state) {
  Machine();
  sim::WlanService& service = sim::WlanService::get();
  std::uint32_t client = 0;
  DWORD version = 0;
  service.open(2, &version, &client);
  std::vector<sim::WlanInterfaceRecord> out;
  for (auto _ : state) {
    service.enumInterfaces(client, &out);
    benchmark::DoNotOptimize(out.data());
  }
  service.close(client);
}
BENCHMARK(BM_EnumInterfaces);

void BM_FindOneAccessPoint(benchmark::State& state) {
  Machine();
  for (auto _ : state) {
    auto ap = sim::World::get().find("ap9999");
    benchmark::DoNotOptimize(ap);
  }
}
BENCHMARK(BM_FindOneAccessPoint);

// What the adapter's WPS status query reads on every poll.
void BM_NetworksInRange(benchmark::State& state) {
  Machine();
  for (auto _ : state) {
    auto networks = sim::World::get().inRangeNow();
    benchmark::DoNotOptimize(networks->size());
  }
}
BENCHMARK(BM_NetworksInRange);

void BM_CopyOfTheWorldMember(benchmark::State& state) {
  Machine();
  for (auto _ : state) {
    nlohmann::json copy = *sim::Scenario::section("world");
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyOfTheWorldMember);

}  // namespace
