// Base of every object behind a GDI handle. Objects are shared: a DC keeps what is selected
// into it alive, so deleting a selected pen or brush only retires its handle once the DC lets
// go of it (the platform defers the deletion the same way).
#pragma once

#include "platform/base/WinTypes.h"

namespace plat::gdi {

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  virtual DWORD type() const = 0;  // OBJ_PEN, OBJ_BRUSH, ...

  void* handle = nullptr;    // its handle in the table
  bool stock = false;        // stock objects ignore DeleteObject
  int selectedCount = 0;     // DCs that hold it selected
  bool deletePending = false;
};

}  // namespace plat::gdi
