#include "profiles/ApplyCurrentConfig.h"

// The profile store and the station configuration come later; without them there is no
// current profile to apply.
BOOL ApplyCurrentConfig(int, int, int) { return FALSE; }
