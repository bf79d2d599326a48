// Per-window state of a built-in control class; each control derives its own.
#pragma once

namespace plat::wm {

struct ControlState {
  virtual ~ControlState() = default;
};

}  // namespace plat::wm
