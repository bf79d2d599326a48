// LoadString over the program's string table.
#include <cstring>

#include "platform/kernel/KernelObject.h"
#include "platform/res/ResourceModel.h"
#include "platform/user/WinUser.h"

int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::string* s = res::ResourceTable::get().findString(id);
  if (!s) {
    buffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // At most size-1 characters, always terminated; the count copied is returned.
  size_t n = std::min(s->size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, s->data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}
