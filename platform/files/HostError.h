// The platform's error code for a failed host call.
#pragma once

#include "platform/base/WinTypes.h"

namespace plat {

DWORD ErrorFromErrno(int error);

}  // namespace plat
