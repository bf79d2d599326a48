// The platform's stock icons (IDI_APPLICATION, IDI_ERROR, IDI_WARNING, IDI_INFORMATION,
// IDI_QUESTION), drawn for this program at 32 x 32 in the classic spirit.
#pragma once

#include <memory>

#include "platform/gdi/Icon.h"

namespace plat::gdi {

// Null for an id that is not a stock icon.
std::shared_ptr<Icon> MakeSystemIcon(int id);

}  // namespace plat::gdi
