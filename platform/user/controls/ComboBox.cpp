// COMBOBOX: keeps its item list, item data, current selection and (drop-down list) text;
// reports CBN_SELCHANGE for keyboard selection and CBN_EDITCHANGE for typed text. No list
// window of its own yet: CB_SHOWDROPDOWN only records the dropped state.
#include <cstring>

#include "platform/user/controls/Controls.h"
#include "platform/user/controls/StringList.h"

namespace plat::wm::controls {

namespace {

struct ComboState : ControlState {
  StringList items;
  int current = CB_ERR;
  bool dropped = false;
  size_t limit = 0;
};

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 3; }

void Select(HWND hwnd, ComboState& s, int index) {
  s.current = s.items.valid(index) ? index : CB_ERR;
  std::string text = s.items.valid(s.current) ? s.items.at(s.current).text : std::string();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboState& s = StateOf<ComboState>(hwnd);
  auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
  bool sorted = (GetWindowLongA(hwnd, GWL_STYLE) & CBS_SORT) != 0;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case CB_ADDSTRING: {
      int at = s.items.add(text(), sorted);
      if (s.current >= at) ++s.current;
      return at;
    }
    case CB_INSERTSTRING: {
      int at = s.items.insert(static_cast<int>(static_cast<INT>(wParam)), text());
      if (at >= 0 && s.current >= at) ++s.current;
      return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!s.items.remove(i)) return CB_ERR;
      if (s.current == i) {
        s.current = CB_ERR;
      } else if (s.current > i) {
        --s.current;
      }
      return s.items.count();
    }
    case CB_RESETCONTENT:
      s.items.clear();
      Select(hwnd, s, CB_ERR);
      return CB_OKAY;
    case CB_GETCOUNT: return s.items.count();
    case CB_GETCURSEL: return s.current;
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT>(wParam));
      Select(hwnd, s, i);
      return s.items.valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXTLEN: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).text.size()) : CB_ERR;
    }
    case CB_GETLBTEXT: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i) || !lParam) return CB_ERR;
      // The caller sizes the buffer with CB_GETLBTEXTLEN, as the platform requires.
      const std::string& t = s.items.at(i).text;
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      return s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      int i = s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), false);
      if (i < 0) return CB_ERR;
      Select(hwnd, s, i);
      return i;
    }
    case CB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i)) return CB_ERR;
      s.items.at(i).data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN: s.dropped = wParam != 0; return TRUE;
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      RECT r;
      GetWindowRect(hwnd, &r);
      r.bottom = r.top + 100;
      *reinterpret_cast<RECT*>(lParam) = r;
      return CB_OKAY;
    }
    case CB_LIMITTEXT: s.limit = static_cast<size_t>(wParam); return TRUE;
    case WM_KEYDOWN: {
      int next = s.current;
      if (wParam == VK_DOWN) next = s.items.valid(s.current + 1) ? s.current + 1 : s.current;
      if (wParam == VK_UP) next = s.current > 0 ? s.current - 1 : (s.current < 0 && s.items.count() ? 0 : s.current);
      if (wParam == VK_HOME && s.items.count()) next = 0;
      if (wParam == VK_END && s.items.count()) next = s.items.count() - 1;
      if (next != s.current && s.items.valid(next)) {
        Select(hwnd, s, next);
        NotifyParent(hwnd, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CHAR: {
      if (Kind(hwnd) == CBS_DROPDOWNLIST) {
        // Typing picks the next item starting with the character.
        int i = s.items.find(s.current, std::string(1, static_cast<char>(wParam)), false);
        if (i >= 0 && i != s.current) {
          Select(hwnd, s, i);
          NotifyParent(hwnd, CBN_SELCHANGE);
        }
        return 0;
      }
      std::string t;
      {
        auto w = LookupQuiet(hwnd);
        auto lock = LockTable();
        if (w) t = w->text;
      }
      char ch = static_cast<char>(wParam);
      if (ch == '\b') {
        if (!t.empty()) t.pop_back();
      } else if (static_cast<unsigned char>(ch) >= 0x20 && (s.limit == 0 || t.size() < s.limit)) {
        t += ch;
      } else {
        return 0;
      }
      DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
      NotifyParent(hwnd, CBN_EDITUPDATE);
      if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_EDITCHANGE);
      return 0;
    }
    case WM_SETFOCUS: NotifyParent(hwnd, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, CBN_KILLFOCUS); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBox() {
  RegisterBuiltIn("COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace plat::wm::controls
