// What writers killed half way leave under the machine root: the temporaries of
// WriteFileAtomic (".<file>.tmp.<pid>.<n>") and of key creation ("<file>.new.<pid>.<n>").
#pragma once

namespace sim {

// Removes those whose writing process is gone. Run at the machine's start.
void RemoveStaleTemporaries();

}  // namespace sim
