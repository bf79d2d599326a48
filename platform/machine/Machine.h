// Boots the simulated machine for the current scenario: what a real machine has before any
// program starts (the registry's system keys, the present devices with their driver keys, the
// events of the scenario's timeline scheduled on the clock).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace plat {

// Before anything starts: the machine root can be written, its registry database can be used
// (a lock another program holds is waited for up to registryWait, told through notice), and
// the scenario loads (checked whole, the access points among it too). false with one line
// saying what is wrong and where; nothing stored is changed then.
bool PrepareMachine(std::string* problem,
                    const std::function<void(const std::string&)>& notice,
                    std::chrono::milliseconds registryWait = std::chrono::seconds(10));

// Idempotent per scenario generation.
void StartMachine();

}  // namespace plat
