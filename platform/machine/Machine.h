// Boots the simulated machine for the current scenario: what a real machine has before any
// program starts (the registry's system keys, the present devices with their driver keys, the
// events of the scenario's timeline scheduled on the clock).
#pragma once

namespace plat {

// Idempotent per scenario generation.
void StartMachine();

}  // namespace plat
