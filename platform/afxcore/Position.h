// The framework's iteration cursor for lists and maps: an opaque pointer, NULL at the end.
#pragma once

struct AfxPositionTag;
using POSITION = AfxPositionTag*;
