#include "platform/machine/Machine.h"

#include <mutex>

#include "platform/deviceio/DeviceIo.h"
#include "platform/gdi/Screenshot.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/StaleTemporaries.h"
#include "sim/core/Scenario.h"
#include "sim/devices/Devices.h"
#include "sim/os/OsFacts.h"
#include "sim/driver/Drivers.h"
#include "sim/registry/RegistryStore.h"
#include "sim/wmi/WmiProvider.h"
#include "sim/world/World.h"

namespace plat {

bool PrepareMachine(std::string* problem, const std::function<void(const std::string&)>& notice,
                    std::chrono::milliseconds registryWait) {
  auto fail = [problem](std::string text) {
    if (problem) *problem = std::move(text);
    return false;
  };
  if (auto bad = sim::MachineRoot::check()) return fail(*bad);
  if (auto bad = sim::RegistryStore::get().check(registryWait, notice)) return fail(*bad);
  std::string error;
  if (!sim::Scenario::loadDefault(&error)) return fail(error);
  // The seeds of a new machine (the hives, the devices' driver keys) are laid down now: a disk
  // that cannot take them stops the start here, not some write of the running program later.
  sim::RegistryStore& registry = sim::RegistryStore::get();
  registry.keyExists("HKLM", "");
  registry.keyExists(sim::UserHive(sim::OsFacts::current().userName), "");
  sim::Devices::get().all();
  if (auto failed = registry.writeFailure()) return fail(*failed);
  // Networks the format admits but the radio cannot carry (a channel in no band, a WEP
  // transmit key that is not set) are told now too, rather than missing from every scan.
  std::vector<std::string> skipped = sim::World::get().errors();
  if (!skipped.empty()) {
    std::filesystem::path source = sim::Scenario::source();
    return fail((source.empty() ? std::string("scenario") : source.string()) + ": " + skipped.front());
  }
  return true;
}

void StartMachine() {
  static std::mutex mutex;
  static std::uint64_t booted = 0;
  std::lock_guard lock(mutex);
  InstallDeviceIo();
  // Painting, system colours and the dialog fonts come from GDI once it is in place.
  InstallGdi();
  std::uint64_t generation = sim::Scenario::generation();
  sim::Scenario::current();
  if (booted == sim::Scenario::generation() && generation != 0) return;
  booted = sim::Scenario::generation();
  // What writers killed half way left behind goes before anyone reads the root.
  sim::RemoveStaleTemporaries();
  // The timeline's events count from the machine's start.
  sim::Drivers::get().scheduleTimeline();
  sim::World::get().scheduleTimeline();
  sim::WmiProvider::get().scheduleTimeline();
}

}  // namespace plat
