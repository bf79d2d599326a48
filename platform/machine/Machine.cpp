#include "platform/machine/Machine.h"

#include <mutex>

#include "platform/deviceio/DeviceIo.h"
#include "platform/gdi/Screenshot.h"
#include "sim/core/StaleTemporaries.h"
#include "sim/core/Scenario.h"
#include "sim/driver/Drivers.h"
#include "sim/wmi/WmiProvider.h"
#include "sim/world/World.h"

namespace plat {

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
