// EDIT: single- and multi-line text entry. Keeps the text, the selection, the limit, the
// modified flag and the read-only / number / case styles; reports EN_CHANGE / EN_UPDATE /
// EN_SETFOCUS / EN_KILLFOCUS / EN_MAXTEXT; copies, cuts and pastes through the in-process
// clipboard (a password edit gives nothing out); paints its text, password characters,
// selection and caret, scrolling a single line sideways to keep the caret in view. No undo.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/kernel/GlobalMemory.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// Selection offsets count bytes of the window text. selStart is the anchor and selEnd the moving
// end where the caret stands, so selStart may be the larger; code that needs a range sorts the two
// first.
struct EditState : ControlState {
  size_t selStart = 0;
  size_t selEnd = 0;
  size_t limit = 0x7FFFFFFE;
  bool modified = false;
  // 0 shows the text as it is.
  char passwordChar = 0;
  int scrollX = 0;  // pixels of a single line scrolled out at the left
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }

std::string TextOf(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w) return {};
  auto lock = LockTable();
  return w->text;
}

void StoreText(HWND hwnd, std::string text) {
  // Calls the default procedure directly rather than sending WM_SETTEXT: EditProc's handler would
  // reset the selection, clear the modified flag and notify the parent as if the program had set
  // the text.
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

void Changed(HWND hwnd) {
  // Set before the notifications, so a parent that asks EM_GETMODIFY while handling them already
  // sees TRUE.
  StateOf<EditState>(hwnd).modified = true;
  NotifyParent(hwnd, EN_UPDATE);
  // The parent may destroy the control while it handles EN_UPDATE.
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with insert, within the limit; false when nothing fits.
bool ReplaceSelection(HWND hwnd, std::string insert) {
  EditState& s = StateOf<EditState>(hwnd);
  std::string text = TextOf(hwnd);
  // Both ends are sorted and clamped to the current text, so a stale offset cannot reach past its
  // end.
  size_t a = std::min(std::min(s.selStart, s.selEnd), text.size());
  size_t b = std::min(std::max(s.selStart, s.selEnd), text.size());
  // Room is the limit less the text that stays. With 10 characters, 4 of them selected, and a
  // limit of 8, 6 stay and 2 may come in. The comparison comes first because the unsigned
  // subtraction would wrap when the text is already over the limit.
  size_t room = s.limit > text.size() - (b - a) ? s.limit - (text.size() - (b - a)) : 0;
  bool truncated = insert.size() > room;
  if (truncated) insert.resize(room);
  // Nothing to insert and nothing to remove. With a selection the code goes on even when insert is
  // empty, which is how callers delete text.
  if (insert.empty() && a == b) {
    if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
    return false;
  }
  DWORD style = StyleOf(hwnd);
  for (char& c : insert) {
    if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  text.replace(a, b - a, insert);
  // The selection collapses to a caret just behind the inserted text.
  s.selStart = s.selEnd = a + insert.size();
  StoreText(hwnd, text);
  if (truncated) NotifyParent(hwnd, EN_MAXTEXT);
  return true;
}

void TypeChar(HWND hwnd, char ch) {
  DWORD style = StyleOf(hwnd);
  EditState& s = StateOf<EditState>(hwnd);
  if (style & ES_READONLY) return;
  if (ch == '\b') {
    // Backspace without a selection first selects the character before the caret: from 3 the range
    // becomes 2 to 3, and removing it leaves the caret at 2. At 0 the range stays empty, so
    // ReplaceSelection returns false and no change is reported.
    if (s.selStart == s.selEnd && s.selStart > 0) s.selStart = s.selEnd - 1;
    if (ReplaceSelection(hwnd, "")) Changed(hwnd);
    return;
  }
  // These control characters are sent on as messages, so the keys and the messages share the same
  // handlers in EditProc.
  switch (ch) {
    case 0x01: SendMessageA(hwnd, EM_SETSEL, 0, -1); return;  // Ctrl+A
    case 0x03: SendMessageA(hwnd, WM_COPY, 0, 0); return;     // Ctrl+C
    case 0x16: SendMessageA(hwnd, WM_PASTE, 0, 0); return;    // Ctrl+V
    case 0x18: SendMessageA(hwnd, WM_CUT, 0, 0); return;      // Ctrl+X
    default: break;
  }
  if (ch == '\r') {
    if (!(style & ES_MULTILINE)) return;
    if (ReplaceSelection(hwnd, "\r\n")) Changed(hwnd);
    return;
  }
  // Drops the control characters not handled above. The cast matters where char is signed: bytes
  // from 0x80 up would be negative and be dropped too.
  if (static_cast<unsigned char>(ch) < 0x20) return;
  if ((style & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
    MessageBeep(0xFFFFFFFF);
    return;
  }
  if (ReplaceSelection(hwnd, std::string(1, ch))) Changed(hwnd);
}

void KeyDown(HWND hwnd, WPARAM vk) {
  EditState& s = StateOf<EditState>(hwnd);
  size_t len = TextOf(hwnd).size();
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // Moves the caret, held within the text. With Shift the anchor stays: from 2, Shift+Right
  // selects 2 to 3, while plain Right puts both ends at 3.
  auto moveTo = [&](size_t pos) {
    s.selEnd = std::min(pos, len);
    if (!shift) s.selStart = s.selEnd;
  };
  switch (vk) {
    case VK_HOME: moveTo(0); break;
    case VK_END: moveTo(len); break;
    case VK_LEFT: moveTo(s.selEnd > 0 ? s.selEnd - 1 : 0); break;
    case VK_RIGHT: moveTo(s.selEnd + 1); break;
    case VK_DELETE:
      if (StyleOf(hwnd) & ES_READONLY) break;
      // Without a selection, Delete selects the character after the caret. At the end of the text
      // the range stays empty and nothing is reported.
      if (s.selStart == s.selEnd && s.selEnd < len) s.selEnd = s.selEnd + 1;
      if (ReplaceSelection(hwnd, "")) Changed(hwnd);
      break;
    default: break;
  }
}


// ---- Clipboard ------------------------------------------------------------------------------
std::string SelectedText(HWND hwnd) {
  EditState& s = StateOf<EditState>(hwnd);
  std::string text = TextOf(hwnd);
  size_t a = std::min(std::min(s.selStart, s.selEnd), text.size());
  size_t b = std::min(std::max(s.selStart, s.selEnd), text.size());
  return text.substr(a, b - a);
}

bool CopySelection(HWND hwnd) {
  // A password edit never gives its text out.
  if (StateOf<EditState>(hwnd).passwordChar) return false;
  std::string sel = SelectedText(hwnd);
  // An empty selection returns before the clipboard is opened, so what it holds is kept.
  if (sel.empty() || !OpenClipboard(hwnd)) return false;
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sel.size() + 1);
  if (auto* p = static_cast<char*>(GlobalLock(mem))) {
    std::memcpy(p, sel.c_str(), sel.size() + 1);
    GlobalUnlock(mem);
    // Once SetClipboardData succeeds the clipboard owns the block; it is freed here only when that
    // call fails.
    if (!SetClipboardData(CF_TEXT, mem)) GlobalFree(mem);
  }
  CloseClipboard();
  return true;
}

std::string ClipboardText() {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  auto mem = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  if (const auto* p = static_cast<const char*>(GlobalLock(mem))) {
    // The block may lack its terminator; never read past its size.
    size_t size = GlobalSize(mem);
    // Copied out before the clipboard closes, as the block stays the clipboard's property.
    out.assign(p, strnlen(p, size));
    GlobalUnlock(mem);
  }
  CloseClipboard();
  return out;
}

void Paste(HWND hwnd) {
  if (StyleOf(hwnd) & ES_READONLY) return;
  std::string text = ClipboardText();
  // A single line takes the text up to the first line break.
  if (!(StyleOf(hwnd) & ES_MULTILINE)) text = text.substr(0, text.find_first_of("\r\n"));
  // The whole text is checked before anything is replaced, so "12a" inserts nothing rather than
  // "12". The cut at the line break came earlier, so a single line accepts "12" followed by one.
  if (StyleOf(hwnd) & ES_NUMBER) {
    for (char c : text) {
      if (c < '0' || c > '9') {
        MessageBeep(0xFFFFFFFF);
        return;
      }
    }
  }
  // An empty clipboard text must not reach ReplaceSelection, which would delete the selection.
  if (!text.empty() && ReplaceSelection(hwnd, text)) Changed(hwnd);
}

// ---- Painting -------------------------------------------------------------------------------
constexpr int kMargin = 1;

std::string Shown(HWND hwnd) {
  EditState& s = StateOf<EditState>(hwnd);
  std::string text = TextOf(hwnd);
  // One mask character per byte keeps the length, so selection offsets are valid in the shown text
  // as well.
  if (s.passwordChar) text.assign(text.size(), s.passwordChar);
  return text;
}

// Width of the first n bytes in the font selected into hdc, so the control's font has to be
// selected first.
int TextWidth(HDC hdc, const std::string& text, size_t n) {
  SIZE size{0, 0};
  if (n) GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(std::min(n, text.size())), &size);
  return size.cx;
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  // A DC passed in the message is drawn on directly; BeginPaint and EndPaint run only without one.
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    EditState& s = StateOf<EditState>(hwnd);
    const DWORD style = StyleOf(hwnd);
    const bool enabled = ControlEnabled(hwnd);
    // Read-only and disabled edits are coloured as statics, as the platform's are.
    const UINT colorMsg = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    HBRUSH back = ParentBrush(hwnd, hdc, colorMsg);
    // A disabled edit that is not read-only takes the button face whatever brush the parent
    // returned.
    if (colorMsg == WM_CTLCOLORSTATIC && !(style & ES_READONLY) && !enabled) back = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(hdc, &r, back);
    const std::string text = Shown(hwnd);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    const int width = r.right - r.left - 2 * kMargin;
    const size_t caret = std::min(s.selEnd, text.size());
    const int caretX = TextWidth(hdc, text, caret);
    // Keep the caret in view: scroll by a quarter of the width at a time.
    if (caretX - s.scrollX > width - 1) s.scrollX = caretX - width + std::max(1, width / 4);
    // With a width of 100, a caret at 150 scrolls to 150 - 100 + 25 = 75. Moving back to 60 puts
    // it left of the view, and the scroll becomes 60 - 25 = 35, which leaves 25 pixels of text
    // before the caret.
    if (caretX < s.scrollX) s.scrollX = std::max(0, caretX - width / 4);
    const int x0 = kMargin - s.scrollX;
    // A single line is centred vertically, and starts at the top when the font is taller than the
    // client area.
    const int y0 = (style & ES_MULTILINE) ? kMargin : std::max(0, (r.bottom - tm.tmHeight) / 2);
    SetBkMode(hdc, TRANSPARENT);
    // Comes after ParentBrush, which sets the text colour itself.
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    RECT line{x0, y0, r.right, y0 + tm.tmHeight};
    if (!text.empty()) DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &line, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    const bool focused = GetFocus() == hwnd;
    const size_t a = std::min(std::min(s.selStart, s.selEnd), text.size());
    const size_t b = std::min(std::max(s.selStart, s.selEnd), text.size());
    // The selected part is painted over the line already drawn, at offsets measured from the same
    // x0 so that the letters coincide.
    if (a < b && (focused || (style & ES_NOHIDESEL))) {
      RECT sel{x0 + TextWidth(hdc, text, a), y0, x0 + TextWidth(hdc, text, b), y0 + tm.tmHeight};
      FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      std::string part = text.substr(a, b - a);
      DrawTextA(hdc, part.c_str(), static_cast<int>(part.size()), &sel, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
    }
    // The caret is a bar one pixel wide, painted with the text and only while nothing is selected.
    if (focused && a == b) {
      RECT bar{x0 + caretX, y0, x0 + caretX + 1, y0 + tm.tmHeight};
      FillRect(hdc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // The style is read from the creation parameters, so the mask is set before the default
      // procedure handles the creation.
      if (cs && (cs->style & ES_PASSWORD)) StateOf<EditState>(hwnd).passwordChar = '*';
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      // Lets a multi-line edit receive Enter, which the dialog manager would otherwise use for the
      // default button.
      if (StyleOf(hwnd) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      EditState& s = StateOf<EditState>(hwnd);
      s.selStart = s.selEnd = 0;
      // Text set by the program does not count as modified, although a single-line edit still
      // notifies its parent below.
      s.modified = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      // Single-line edits report a text set by WM_SETTEXT as a change too.
      if (!(StyleOf(hwnd) & ES_MULTILINE)) {
        NotifyParent(hwnd, EN_UPDATE);
        if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
      }
      return r;
    }
    case WM_CHAR: TypeChar(hwnd, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_CLEAR:
      if (!(StyleOf(hwnd) & ES_READONLY) && ReplaceSelection(hwnd, "")) Changed(hwnd);
      return 0;
    case EM_GETSEL: {
      EditState& s = StateOf<EditState>(hwnd);
      DWORD a = static_cast<DWORD>(std::min(s.selStart, s.selEnd));
      DWORD b = static_cast<DWORD>(std::max(s.selStart, s.selEnd));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = b;
      // Each half of the packed result is capped at 65535, so an offset of 70000 reads as 65535
      // there; the two pointers receive the larger value.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(a, 0xFFFF)),
                                           static_cast<WORD>(std::min<DWORD>(b, 0xFFFF))));
    }
    case EM_SETSEL: {
      EditState& s = StateOf<EditState>(hwnd);
      size_t len = TextOf(hwnd).size();
      // Narrowing to INT recovers the sign of a -1 passed as 0xFFFFFFFF in a wider parameter.
      auto start = static_cast<LONG_PTR>(static_cast<INT>(wParam));
      auto end = static_cast<LONG_PTR>(static_cast<INT>(lParam));
      if (start < 0) {
        s.selStart = s.selEnd = std::min(s.selEnd, len);  // -1: no selection
        return 0;
      }
      // 0 and -1 together select the whole text, as Ctrl+A does.
      if (end < 0) end = static_cast<LONG_PTR>(len);
      // A start beyond the end is kept in that order, which leaves the caret at the lower offset.
      s.selStart = std::min(static_cast<size_t>(start), len);
      s.selEnd = std::min(static_cast<size_t>(end), len);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL: {
      auto text = reinterpret_cast<LPCSTR>(lParam);
      if (ReplaceSelection(hwnd, text ? text : "")) Changed(hwnd);
      return 0;
    }
    case EM_LIMITTEXT:
      // 0 restores the default. Text already longer is not cut; the limit is applied when
      // ReplaceSelection inserts.
      StateOf<EditState>(hwnd).limit = wParam ? static_cast<size_t>(wParam) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(StateOf<EditState>(hwnd).limit);
    case EM_GETMODIFY: return StateOf<EditState>(hwnd).modified ? TRUE : FALSE;
    case EM_SETMODIFY: StateOf<EditState>(hwnd).modified = wParam != 0; return 0;
    case EM_SETREADONLY: {
      LONG style = GetWindowLongA(hwnd, GWL_STYLE);
      SetWindowLongA(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR:
      // 0 turns masking off, and copying and cutting work again.
      StateOf<EditState>(hwnd).passwordChar = static_cast<char>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(StateOf<EditState>(hwnd).passwordChar);
    case EM_GETLINECOUNT: {
      std::string t = TextOf(hwnd);
      // Counts line breaks plus one, so empty text is one line; wrapping plays no part.
      return static_cast<LRESULT>(std::count(t.begin(), t.end(), '\n') + 1);
    }
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_COPY: CopySelection(hwnd); return 0;
    case WM_CUT:
      // Copying comes first and must succeed before the text is removed, so cutting from a
      // password edit leaves it unchanged.
      if (!(StyleOf(hwnd) & ES_READONLY) && CopySelection(hwnd) && ReplaceSelection(hwnd, "")) Changed(hwnd);
      return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterEdit() {
  RegisterBuiltIn("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC);
}

}  // namespace plat::wm::controls
