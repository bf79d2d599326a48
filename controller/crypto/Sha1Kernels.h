// The two compression kernels behind Sha1TransformWords: the portable one, and one on the
// processor's SHA extensions where it has them (chosen once, at first use). Declared here so
// the tests can hold both to the same results.
#pragma once

#include "platform/base/WinTypes.h"

void Sha1CompressPortable(DWORD state[5], const DWORD words[16]);
void Sha1CompressPortable2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                           const DWORD wordsB[16]);
bool Sha1AcceleratedAvailable();
// Only when Sha1AcceleratedAvailable().
void Sha1CompressAccelerated(DWORD state[5], const DWORD words[16]);
void Sha1CompressAccelerated2(DWORD stateA[5], const DWORD wordsA[16], DWORD stateB[5],
                              const DWORD wordsB[16]);
// The PBKDF2 loop of two blocks under one HMAC key (its hashed inner and outer pads): for each of
// iterations - 1 rounds, u = HMAC(u) and acc ^= u, for A and B side by side, in registers.
void Sha1MacChainsAccelerated2(const DWORD inner[5], const DWORD outer[5], DWORD uA[5],
                               DWORD accA[5], DWORD uB[5], DWORD accB[5], DWORD iterations);
