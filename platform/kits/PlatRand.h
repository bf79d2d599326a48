// The C library's 15-bit generator as the platform's runtime has it: a linear congruential
// sequence whose results (0..32767) and seeding match that runtime, so that anything drawn
// from it (the noise of the shaded buttons) comes out the same on every run. The state is
// per thread, as that runtime keeps it; a thread starts as if seeded with 1.
#pragma once

namespace plat {

inline constexpr int kRandMax = 0x7FFF;

void srand(unsigned int seed);
int rand();

}  // namespace plat
