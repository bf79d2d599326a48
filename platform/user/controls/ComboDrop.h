// The list a drop-down combo box opens: a topmost popup list box under (or, near the bottom of
// the screen, above) the field that never takes the activation or the focus. While it is open
// the combo holds the capture and follows the pointer over it, hands it the navigation keys
// and the wheel, and closes it on a pick (Enter, a release on an item) or a cancel (Escape,
// a press elsewhere, losing the focus or the capture).
#pragma once

#include "platform/user/controls/ComboState.h"

namespace plat::wm::controls {

class ComboDrop {
 public:
  static void create(HWND combo, ComboState& s);
  static void destroy(ComboState& s);
  // CBN_DROPDOWN first (its handler may still fill the combo), then the list shows with the
  // current item selected and in view. False when it cannot open.
  static bool open(HWND combo, ComboState& s);
  // accept: the list's selection becomes current (CBN_SELENDOK, CBN_CLOSEUP, then
  // CBN_SELCHANGE if it changed); otherwise it is dropped (CBN_SELENDCANCEL, CBN_CLOSEUP).
  static void close(HWND combo, ComboState& s, bool accept);
  // Copies the combo's items into the open list again after they changed.
  static void refill(HWND combo, ComboState& s);
  // Where the list shows when it opens, in screen coordinates.
  static RECT placement(HWND combo, const ComboState& s);
  // The arrow button, in the combo's client coordinates.
  static RECT buttonRect(HWND combo);
  // Mouse input of the combo (client coordinates): a press opens or closes, moves hot-track.
  static void mouse(HWND combo, ComboState& s, UINT msg, POINT client);
  // A key while the list is open; false when the combo should handle it as when closed.
  static bool key(HWND combo, ComboState& s, WPARAM vk);
  // A typed character while open: the next item starting with it is selected in the list.
  static void typed(HWND combo, ComboState& s, char ch);

 private:
  static void fill(HWND combo, ComboState& s);
  static void hotTrack(ComboState& s, POINT screen);
  static bool inListClient(const ComboState& s, POINT screen, POINT* local);
};

}  // namespace plat::wm::controls
