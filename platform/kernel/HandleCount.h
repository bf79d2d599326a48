// How many kernel handles are live, for tests that watch for handles never closed.
#pragma once

#include <cstddef>

namespace plat {

std::size_t LiveHandleCount();

}  // namespace plat
