// Window longs, extra bytes, properties and text.
#include <cstring>

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Thread.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {

// Finds where a T lies in the window's extra bytes, or sets ERROR_INVALID_INDEX and leaves slot
// alone. All sizeof(T) bytes must fit: with 8 extra bytes, a 4-byte LONG fits at index 4 (4 + 4 =
// 8), but an 8-byte LONG_PTR there would end at 12 and is refused.
template <class T>
bool ExtraSlot(Window& w, int index, T** slot) {
  // The sign test comes first because a negative index cast to size_t becomes huge, and adding
  // sizeof(T) could wrap it back into range.
  if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  *slot = reinterpret_cast<T*>(w.extra.data() + index);
  return true;
}

template <class T>
T ReadExtra(Window& w, int index) {
  T* slot;
  if (!ExtraSlot(w, index, &slot)) return 0;
  T v;
  // Copied bytewise because index may be any byte offset, not only one aligned for T.
  std::memcpy(&v, slot, sizeof(T));
  return v;
}

// Returns the value it replaces. A 0 can mean either a stored zero or a refused index, which only
// the last error tells apart.
template <class T>
T WriteExtra(Window& w, int index, T value) {
  T* slot;
  if (!ExtraSlot(w, index, &slot)) return 0;
  T old;
  std::memcpy(&old, slot, sizeof(T));
  std::memcpy(slot, &value, sizeof(T));
  return old;
}

// Changes one of the two style words around a pair of messages. The table lock is taken twice,
// briefly, so that it is not held while the window procedure handles either message.
LONG_PTR SetStyle(const std::shared_ptr<Window>& w, int index, DWORD value) {
  STYLESTRUCT ss{};
  {
    auto lock = LockTable();
    ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
  }
  ss.styleNew = value;
  // The procedure gets a pointer to ss and may rewrite styleNew, so the store below takes
  // ss.styleNew and not value.
  Send(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  // The handler may have destroyed the window. The shared_ptr keeps the object readable, but its
  // style is no longer changed.
  if (w->destroyed) return 0;
  {
    auto lock = LockTable();
    if (index == GWL_STYLE) {
      w->style = ss.styleNew;
    } else {
      w->exStyle = ss.styleNew;
    }
  }
  Send(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
  // Going through LONG sign-extends the old style: 0x80000000 comes back as a negative number
  // where LONG_PTR has 64 bits.
  return static_cast<LONG_PTR>(static_cast<LONG>(ss.styleOld));
}

}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  auto w = Lookup(hwnd);
  if (!w) return 0;
  auto lock = LockTable();
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      // A child answers with its parent's handle, any other window with its owner.
      return reinterpret_cast<LONG_PTR>(w->isChild() && w->parent ? w->parent->hwnd : w->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
    // Negative indexes without a case end up here too, and ExtraSlot refuses them.
    default: return ReadExtra<LONG_PTR>(*w, index);
  }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto w = Lookup(hwnd);
  if (!w) return 0;
  // Styles branch off before the lock is taken, since SetStyle sends messages.
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    return SetStyle(w, index, static_cast<DWORD>(value));
  }
  LONG_PTR old = 0;
  bool ownerChanged = false;
  {
    auto lock = LockTable();
    switch (index) {
      case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
      case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
      case GWLP_HWNDPARENT:
        // Only the owner can be set through this index. A child is refused and its parent stays as
        // it is.
        if (w->isChild()) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = reinterpret_cast<HWND>(value);
        ownerChanged = true;
        break;
      case GWLP_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<UINT_PTR>(value);
        break;
      case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        break;
      default:
        // Cleared so that a caller who gets 0 can tell an old value of zero from the
        // ERROR_INVALID_INDEX that WriteExtra sets.
        SetLastError(0);
        old = WriteExtra<LONG_PTR>(*w, index, value);
        break;
    }
  }
  (void)ownerChanged;
  return old;
}

// Extra bytes are read here as a 4-byte LONG; the LONG_PTR version would need 8 bytes on a 64-bit
// build and refuse the last four. Negative indexes share that version and keep the low 32 bits of
// its result.
LONG GetWindowLongA(HWND hwnd, int index) {
  if (index >= 0) {
    auto w = Lookup(hwnd);
    if (!w) return 0;
    auto lock = LockTable();
    return ReadExtra<LONG>(*w, index);
  }
  return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  if (index >= 0) {
    auto w = Lookup(hwnd);
    if (!w) return 0;
    auto lock = LockTable();
    return WriteExtra<LONG>(*w, index, value);
  }
  if (index == GWL_STYLE || index == GWL_EXSTYLE) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
  }
  return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

// Stores data under the key made from name, replacing an earlier entry with the same key. An empty
// key is refused.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  std::string key = ClassArgument(name);
  if (key.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = LockTable();
  w->props[key] = data;
  return TRUE;
}

// Null means either that no such property exists or that null was stored.
HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  auto lock = LockTable();
  auto it = w->props.find(ClassArgument(name));
  return it == w->props.end() ? nullptr : it->second;
}

// Takes the entry out and hands its value back; the handle itself is not closed.
HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  auto lock = LockTable();
  auto it = w->props.find(ClassArgument(name));
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  w->props.erase(it);
  return h;
}

// When the window isn't found, the result is 0 and *processId is left unwritten.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = Lookup(hwnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->threadId;
}

// The text travels as WM_SETTEXT, so the window procedure decides what happens to it. Null text is
// sent as an empty string.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  return Send(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (IsRemoteProxy(hwnd)) {
    std::string text;
    if (!RemoteGetText(hwnd, &text)) return 0;
    if (!buffer || size <= 0) return 0;
    // One byte is kept for the terminator: with size 5, a text of 7 characters is cut to 4 and
    // buffer[4] gets the zero.
    int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
  }
  auto w = Lookup(hwnd);
  if (!w) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
  }
  if (!buffer || size <= 0) return 0;
  // Emptied first, so the caller has a terminated string even if the procedure ignores WM_GETTEXT.
  buffer[0] = '\0';
  return static_cast<int>(Send(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (IsRemoteProxy(hwnd)) {
    // A remote window's length is found by fetching its whole text.
    std::string text;
    return RemoteGetText(hwnd, &text) ? static_cast<int>(text.size()) : 0;
  }
  auto w = Lookup(hwnd);
  if (!w) return 0;
  return static_cast<int>(Send(w, WM_GETTEXTLENGTH, 0, 0));
}
