// LISTBOX: single-selection item list with item data; LBN_SELCHANGE for keyboard
// selection when LBS_NOTIFY. Multiple selection and owner draw are not kept yet.
#include <cstring>

#include "platform/user/controls/Controls.h"
#include "platform/user/controls/StringList.h"

namespace plat::wm::controls {

namespace {

struct ListState : ControlState {
  StringList items;
  int current = LB_ERR;
  int top = 0;
};

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListState& s = StateOf<ListState>(hwnd);
  auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: {
      int at = s.items.add(text(), (style & LBS_SORT) != 0);
      if (s.current >= at) ++s.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LB_INSERTSTRING: {
      int at = s.items.insert(static_cast<int>(static_cast<INT>(wParam)), text());
      if (at >= 0 && s.current >= at) ++s.current;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!s.items.remove(i)) return LB_ERR;
      if (s.current == i) {
        s.current = LB_ERR;
      } else if (s.current > i) {
        --s.current;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return s.items.count();
    }
    case LB_RESETCONTENT:
      s.items.clear();
      s.current = LB_ERR;
      s.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case LB_GETCOUNT: return s.items.count();
    case LB_GETCURSEL: return s.current;
    case LB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT>(wParam));
      s.current = s.items.valid(i) ? i : LB_ERR;
      InvalidateRect(hwnd, nullptr, TRUE);
      return s.items.valid(i) || i == -1 ? s.current : LB_ERR;
    }
    case LB_GETSEL: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? (i == s.current ? 1 : 0) : LB_ERR;
    }
    case LB_GETTEXTLEN: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).text.size()) : LB_ERR;
    }
    case LB_GETTEXT: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i) || !lParam) return LB_ERR;
      // Sized by the caller with LB_GETTEXTLEN, as the platform requires.
      const std::string& t = s.items.at(i).text;
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), false);
      if (i < 0) return LB_ERR;
      s.current = i;
      InvalidateRect(hwnd, nullptr, TRUE);
      return i;
    }
    case LB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i)) return LB_ERR;
      s.items.at(i).data = static_cast<ULONG_PTR>(lParam);
      return 0;
    }
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i) && i != 0) return LB_ERR;
      s.top = i;
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_KEYDOWN: {
      int next = s.current;
      if (wParam == VK_DOWN && s.items.valid(s.current + 1)) next = s.current + 1;
      if (wParam == VK_UP && s.current > 0) next = s.current - 1;
      if (wParam == VK_HOME && s.items.count()) next = 0;
      if (wParam == VK_END && s.items.count()) next = s.items.count() - 1;
      if (s.current < 0 && (wParam == VK_DOWN || wParam == VK_UP) && s.items.count()) next = 0;
      if (next != s.current) {
        s.current = next;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (style & LBS_NOTIFY) NotifyParent(hwnd, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_SETFOCUS:
      if (style & LBS_NOTIFY) NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (style & LBS_NOTIFY) NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterListBox() { RegisterBuiltIn("LISTBOX", ListProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
