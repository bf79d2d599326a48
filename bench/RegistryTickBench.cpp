// What the controller's status tick asks of the registry: open the driver key with full access,
// read a value, write a setting back unchanged, close. The platform's registry answers all of
// it from memory; so should ours (no statement, no file lock while nothing changes). Also a
// tick whose write changes the value, which must reach the database every time.
#include <benchmark/benchmark.h>

#include "platform/registry/Registry.h"
#include "tests/files/TempMachineRoot.h"

namespace {

const char* const kDriverKey = "SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e972}\\0007";

void Prepare() {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  // A driver key holds a few dozen values.
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Setting" + std::to_string(i), value = std::to_string(i * 7);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  RegCloseKey(key);
}

void Tick(const char* written) {
  HKEY key = nullptr;
  RegOpenKeyExA(HKEY_LOCAL_MACHINE, kDriverKey, 0, KEY_ALL_ACCESS, &key);
  char value[128];
  DWORD size = sizeof value, type = 0;
  RegQueryValueExA(key, "Setting20", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegSetValueExA(key, "TGnWifiTest", 0, REG_SZ, reinterpret_cast<const BYTE*>(written), 2);
  RegCloseKey(key);
  benchmark::DoNotOptimize(value);
}

void BM_UnchangedTick(benchmark::State& state) {
  TempMachineRoot machine;
  Prepare();
  for (auto _ : state) Tick("0");
}
BENCHMARK(BM_UnchangedTick)->Unit(benchmark::kMicrosecond);

void BM_TickThatChangesTheValue(benchmark::State& state) {
  TempMachineRoot machine;
  Prepare();
  bool one = false;
  for (auto _ : state) Tick((one = !one) ? "1" : "0");
}
BENCHMARK(BM_TickThatChangesTheValue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
