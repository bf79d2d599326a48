// What a combo box keeps: its items, the current one, its heights and the list it drops.
#pragma once

#include "platform/user/controls/Controls.h"
#include "platform/user/controls/StringList.h"

namespace plat::wm::controls {

struct ComboState : ControlState {
  StringList items;
  int current = CB_ERR;
  size_t limit = 0;
  int itemHeight = 0;   // list items; 0 until measured
  int fieldHeight = 0;  // the selection field
  int droppedWidth = 0;
  // The part of the height the combo was given below its field: the dropped list's room.
  int listRoom = 0;
  int minVisible = 0;  // CB_SETMINVISIBLE; 0 until set
  HWND list = nullptr;  // the "ComboLBox" popup, made with the combo
  bool dropped = false;
  bool opening = false;    // CBN_DROPDOWN is being handled
  bool pressed = false;    // the left button is still held since the press that dropped it
  bool scrolling = false;  // the list's own bar is tracking the pointer (it holds the capture)
};

// The height of the combo window itself: the field and its sunken edge.
int ComboWindowHeight(const ComboState& s);
// Makes index current (CB_ERR: none); the field and the window text follow.
void ComboSelect(HWND hwnd, ComboState& s, int index);

}  // namespace plat::wm::controls
