// Dialogs from templates: creation (modeless and modal), dialog units, item helpers.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace plat {
HFONT CreateDialogFontThroughSeam(std::string_view face, int pointSize, int weight, bool italic);
}

using namespace plat::wm;

namespace plat::wm {

// MulDiv's rounding: to nearest, halves away from zero.
int ScaleUnits(int value, int numerator, int denominator) {
  // The 64-bit product cannot overflow for two int values. Half the denominator is added to the
  // magnitude before the truncating division: for 7, 6, 4 that is (42 + 2) / 4 = 11, and -7 gives
  // -11. Only the product's sign is tested, so the denominator must be positive.
  long long p = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

// The record is made on first use, so a window that never came from a template gets one with the
// default units. The lock covers only that step; the reference is used after it is released, so
// the caller must keep the Window alive.
DialogInfo& DialogOf(Window& w) {
  auto lock = LockTable();
  if (!w.dialog) w.dialog = std::make_unique<DialogInfo>();
  return *w.dialog;
}

// Builds the frame hidden, then the controls, then sends WM_INITDIALOG, and shows the dialog last.
// Window procedures run at many of these steps and may destroy the dialog, hence the repeated
// IsWindow tests. The modal flag only leaves out the final show.
HWND CreateDialogFromTemplate(HINSTANCE instance, const res::DialogTemplate& t, HWND owner,
                              DLGPROC proc, LPARAM initParam, bool modal) {
  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_CONTROL) {
    // A dialog inside a dialog: a child that the dialog manager walks into.
    style &= ~(WS_CAPTION | WS_SYSMENU | WS_POPUP);
    style |= WS_CHILD;
    exStyle |= WS_EX_CONTROLPARENT;
  }
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  // Tested after the DS_CONTROL step has added WS_CHILD, so a control dialog without a parent is
  // refused as well.
  if ((style & WS_CHILD) && !owner) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  const bool hasFont = (style & DS_SETFONT) || !t.fontFace.empty();
  std::string face = t.fontFace.empty() ? std::string("MS Shell Dlg") : t.fontFace;
  int baseX = 8;
  int baseY = 16;  // the system font, for templates without DS_SETFONT
  HFONT font = nullptr;
  if (hasFont) {
    plat::FontMetrics m = plat::DialogFontMetrics(face, t.pointSize, t.fontWeight);
    // These fallbacks keep the units above zero when the font reports no size; otherwise every
    // control would collapse to nothing.
    baseX = m.avgCharWidth > 0 ? m.avgCharWidth : 6;
    baseY = m.height > 0 ? m.height : 13;
    font = plat::CreateDialogFontThroughSeam(face, t.pointSize, t.fontWeight, t.fontItalic);
  }
  // A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY. With a 6
  // by 13 base, x = 7 gives 10.5, rounded to 11, and y = 7 gives 11.375, rounded to 11. Width and
  // height are scaled apart from the position, so equal template sizes give equal pixel sizes.
  RECT r{ScaleUnits(t.x, baseX, 4), ScaleUnits(t.y, baseY, 8), 0, 0};
  r.right = r.left + ScaleUnits(t.cx, baseX, 4);
  r.bottom = r.top + ScaleUnits(t.cy, baseY, 8);
  // The template measures the client area, so the frame is added around it and the left and top
  // edges move outwards.
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const bool child = (style & WS_CHILD) != 0;
  if (!child) {
    POINT origin{0, 0};
    // The template position counts from the owner's client corner, or from the screen with
    // DS_ABSALIGN or no owner. Child dialogs skip this block because their position stays relative
    // to the parent.
    if (!(style & DS_ABSALIGN) && owner) ClientToScreen(owner, &origin);
    OffsetRect(&r, origin.x, origin.y);
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (style & DS_CENTER) {
      r.left = work.left + (work.right - work.left - w) / 2;
      r.top = work.top + (work.bottom - work.top - h) / 2;
    }
    // Keep the dialog on the work area.
    if (r.left + w > work.right) r.left = work.right - w;
    if (r.top + h > work.bottom) r.top = work.bottom - h;
    // Left and top are clamped last, so a dialog larger than the work area keeps its upper left
    // corner in view. A 1000 wide dialog on a work area from 0 to 800 is first moved to -200 and
    // then back to 0.
    if (r.left < work.left) r.left = work.left;
    if (r.top < work.top) r.top = work.top;
    r.right = r.left + w;
    r.bottom = r.top + h;
  }
  LPCSTR cls = t.className.empty() ? "#32770" : t.className.c_str();
  // WS_VISIBLE is held back so that the controls exist and WM_INITDIALOG has run before anything
  // appears.
  HWND dlg = CreateWindowExA(exStyle, cls, t.caption.c_str(), style & ~WS_VISIBLE, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, owner,
                             reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(0)), instance, nullptr);
  if (!dlg) {
    if (font) DeleteObject(font);
    return nullptr;
  }
  auto w = LookupQuiet(dlg);
  // The units are stored before WM_INITDIALOG goes out, so its handler can already call
  // MapDialogRect.
  DialogInfo& info = DialogOf(*w);
  info.baseX = baseX;
  info.baseY = baseY;
  info.font = font;
  SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (font) SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const res::DialogItem& item : t.items) {
    RECT ir{ScaleUnits(item.x, baseX, 4), ScaleUnits(item.y, baseY, 8), 0, 0};
    ir.right = ir.left + ScaleUnits(item.cx, baseX, 4);
    ir.bottom = ir.top + ScaleUnits(item.cy, baseY, 8);
    // The control id travels in the menu argument, cut to 16 bits: an id of -1 becomes 65535.
    HWND ctl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(),
                               item.text.c_str(), item.style | WS_CHILD, ir.left, ir.top,
                               ir.right - ir.left, ir.bottom - ir.top, dlg,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<WORD>(item.id))),
                               instance, nullptr);
    // One failed control ends the whole dialog unless the template has DS_NOFAILCREATE, which
    // skips just that control. The error is set after DestroyWindow so that the destruction cannot
    // overwrite it.
    if (!ctl) {
      if (!(t.style & DS_NOFAILCREATE)) {
        DestroyWindow(dlg);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
      }
      continue;
    }
    if (font) SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // An ICON or SS_BITMAP item names its picture by resource id, loaded from the module
    // that creates the dialog.
    if (item.imageId != 0 && EqualNoCase(item.className, "STATIC")) {
      const DWORD kind = item.style & SS_TYPEMASK;
      if (kind == SS_ICON || kind == SS_BITMAP) {
        const UINT type = kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
        HANDLE image = LoadImageA(instance, MAKEINTRESOURCE(item.imageId), type, 0, 0, 0);
        if (image) SendMessageA(ctl, STM_SETIMAGE, type, reinterpret_cast<LPARAM>(image));
      }
    }
    // The first default push button with a nonzero id wins. Zero means "none" in defId, so a
    // button with id 0 never takes the place.
    if (EqualNoCase(item.className, "BUTTON") && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
        info.defId == 0) {
      info.defId = item.id;
    }
  }
  if (!IsWindow(dlg)) return nullptr;
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  // The handler gets the first tab stop in wParam. A nonzero answer asks for the focus to be set
  // here; zero means the handler has placed it itself.
  LRESULT focusDefault = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dlg)) return nullptr;
  if (focusDefault && !DialogOf(*w).ended) {
    // The tab stop is looked up again because WM_INITDIALOG may have hidden, disabled or added
    // controls. The search tests each control's own style bits and those of nested control
    // parents, so it works while the dialog itself is still hidden.
    HWND target = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (target) {
      // The range 0 to -1 selects the whole text, so typing replaces it.
      if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        SendMessageA(target, EM_SETSEL, 0, -1);
      }
      DialogOf(*w).savedFocus = target;
      // A child dialog that is not visible only remembers its target and leaves the current focus
      // alone. For a top-level dialog SetFocus also makes the dialog active.
      if (IsWindowVisible(dlg) || !child) SetFocus(target);
      DialogFocusChanged(dlg, target);
    }
  }
  if (!modal && (t.style & WS_VISIBLE) && IsWindow(dlg) && !DialogOf(*w).ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
  }
  return IsWindow(dlg) ? dlg : nullptr;
}

// Accepts a numeric resource or its text form, so "#12" finds dialog 12. Other strings give null,
// which the callers report as a missing resource.
const res::DialogTemplate* FindTemplate(LPCSTR name) {
  if (!name) return nullptr;
  int id = 0;
  if (IS_INTRESOURCE(name)) {
    id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  } else if (name[0] == '#') {
    id = std::atoi(name + 1);
  } else {
    return nullptr;
  }
  return res::ResourceTable::get().findDialog(id);
}

}  // namespace plat::wm

HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA t, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateDialogFromTemplate(instance, *t, owner, proc, initParam, false);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM initParam) {
  const res::DialogTemplate* t = FindTemplate(name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return CreateDialogFromTemplate(instance, *t, owner, proc, initParam, false);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA t, HWND owner, DLGPROC proc,
                                LPARAM initParam) {
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // A control given as owner is replaced by its top-level window, so the dialog is owned by the
  // whole window.
  if (owner) {
    HWND root = GetAncestor(owner, GA_ROOT);
    if (root) owner = root;
  }
  HWND dlg = CreateDialogFromTemplate(instance, *t, owner, proc, initParam, true);
  if (!dlg) return -1;
  INT_PTR result = plat::RunModalLoop(dlg, nullptr);
  // EndDialog only hides the dialog, so it is destroyed here, after the loop has handed back the
  // result. The handler may have destroyed it already.
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM initParam) {
  const res::DialogTemplate* t = FindTemplate(name);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return DialogBoxIndirectParamA(instance, t, owner, proc, initParam);
}

// Uses the units stored at creation. With a 6 by 13 base, the point (4, 8) becomes (6, 13). Each
// edge is scaled on its own, so a width can differ by a pixel from one scaled directly.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  auto w = Lookup(dialog);
  if (!w || !rect) return FALSE;
  DialogInfo& info = DialogOf(*w);
  rect->left = ScaleUnits(rect->left, info.baseX, 4);
  rect->right = ScaleUnits(rect->right, info.baseX, 4);
  rect->top = ScaleUnits(rect->top, info.baseY, 8);
  rect->bottom = ScaleUnits(rect->bottom, info.baseY, 8);
  return TRUE;
}

// The low word is the width 8 and the high word the height 16, the same defaults that DialogInfo
// starts with.
LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(8, 16)); }

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
  // Emptied first so that a missing control leaves a valid empty string behind.
  if (buffer && size > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

// Parses optional blanks, a sign if isSigned, digits and optional blanks. Zero is returned both
// for the text "0" and for every failure, so only the translated flag tells them apart. The text "
// -12 " read as signed returns 4294967284, which is -12 when cast to int.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char buf[64];
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  GetWindowTextA(item, buf, sizeof buf);
  const char* p = buf;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (isSigned && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (*p < '0' || *p > '9') return 0;
  unsigned long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + static_cast<unsigned>(*p - '0');
    // Checked after each digit, so v is at most 4294967295 before the next step and the 64-bit
    // arithmetic cannot overflow.
    if (v > 0xFFFFFFFFull) return 0;  // overflow: not translated
  }
  while (*p == ' ' || *p == '\t') ++p;
  // Anything left over rejects the whole text: "12px" gives no number, not 12.
  if (*p) return 0;
  if (isSigned) {
    // The negative side reaches one further than the positive: -2147483648 passes, 2147483648 does
    // not.
    if ((!negative && v > 0x7FFFFFFFull) || (negative && v > 0x80000000ull)) return 0;
    long long s = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    if (translated) *translated = TRUE;
    return static_cast<UINT>(static_cast<INT>(s));
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char buf[32];
  // The same bits print differently: 4294967295 becomes "-1" when signed.
  if (isSigned) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
  } else {
    std::snprintf(buf, sizeof buf, "%u", value);
  }
  return SetDlgItemTextA(dialog, id, buf);
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageA(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Both ends of the range are included and ids without a control are skipped. A checkId outside the
// range clears every button in it.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (int id = firstId; id <= lastId; ++id) {
    if (HWND item = GetDlgItem(dialog, id)) {
      SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return TRUE;
}

// Records the result and hides the dialog but does not destroy it. That is left to
// DialogBoxIndirectParamA for a modal dialog and to the caller for a modeless one.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto w = Lookup(dialog);
  if (!w) return FALSE;
  DialogInfo& info = DialogOf(*w);
  info.ended = true;
  info.result = result;
  // Read before EndModalLoop so that ending the loop cannot change the answer used for the owner
  // below.
  bool modal = w->modalRunning;
  plat::EndModalLoop(dialog, result);
  // The owner comes back before the dialog hides, so activation returns to it.
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (modal && owner) EnableWindow(owner, TRUE);
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
               SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (modal ? 0 : SWP_NOACTIVATE));
  return TRUE;
}
