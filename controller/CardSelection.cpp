#include "controller/CardSelection.h"

// The selection dialog comes with the program's controls; until it exists the first
// candidate in enumeration order is used, as a user accepting the default would.
int SelectCard(CWnd*, HDEVINFO, const CArray<int, int>& candidates) { return candidates[0]; }
