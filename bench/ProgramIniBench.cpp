// Reading the program INI as the program does at start (its extra device ids, "DeviceID_1"
// upwards until one is missing) and on every window message (a switch): the cost of the
// whole list is meant to grow with the file, not with its square, and a switch read from an
// unchanged file costs no parse.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramIni.h"
#include "tests/files/TempMachineRoot.h"

namespace {

// The program INI beside the executable, with `ids` device ids and one switch.
void WriteProgramIni(const TempMachineRoot& machine, int ids) {
  const std::filesystem::path dir = machine.driveC() / "Program Files" / "Velmora" / "Skylet";
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / "Skylet2007.ini", std::ios::binary | std::ios::trunc);
  out << "[Advance]\r\nOpenFile=0\r\n[RT2870]\r\n";
  for (int n = 1; n <= ids; ++n) out << "DeviceID_" << n << "=USB\\VID_148F&PID_" << n << "\r\n";
  // Written well before the reads: a file still being written is read again every time.
  out.close();
  std::filesystem::last_write_time(dir / "Skylet2007.ini",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::seconds(10));
}

void BM_AllDeviceIds(benchmark::State& state) {
  TempMachineRoot machine;
  const int ids = static_cast<int>(state.range(0));
  WriteProgramIni(machine, ids);
  for (auto _ : state) {
    int found = 0;
    for (int n = 1;; ++n) {
      char key[32], value[256];
      std::snprintf(key, sizeof key, "DeviceID_%d", n);
      ReadProgramIni("RT2870", key, "", value);
      if (value[0] == '\0') break;
      ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetComplexityN(ids);
}
BENCHMARK(BM_AllDeviceIds)->RangeMultiplier(4)->Range(64, 6144)->Complexity()->Unit(benchmark::kMillisecond);

void BM_SwitchOfAnUnchangedFile(benchmark::State& state) {
  TempMachineRoot machine;
  WriteProgramIni(machine, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(IsProgramIniSwitchOn("Advance", "OpenFile"));
}
BENCHMARK(BM_SwitchOfAnUnchangedFile)->Arg(0)->Arg(6000);

}  // namespace
