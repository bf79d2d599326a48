// Windows the system cannot create: stands in for a desktop whose window heap is spent, so a
// test can watch the program meet a creation that fails. While a refusal is set,
// CreateWindowEx fails with ERROR_NOT_ENOUGH_MEMORY for every request it answers true for.
#pragma once

#include <functional>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat {

struct CreateRequest {
  std::string_view className;  // as the class was registered
  HWND parent;
  UINT_PTR id;  // the control id (the menu handle's value for a top-level window)
};

// Sets the refusal; an empty function lifts it.
void RefuseWindowCreation(std::function<bool(const CreateRequest&)> refuse);
// True when the refusal set now turns this request down.
bool WindowCreationRefused(const CreateRequest& request);

}  // namespace plat
