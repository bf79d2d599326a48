// Window classes: RegisterClass(Ex), UnregisterClass, GetClassInfo(Ex), class longs.
#include <cstring>

#include "platform/kernel/KernelObject.h"
#include "platform/user/ClassRegistry.h"
#include "platform/user/UserInternal.h"

using plat::wm::ClassRegistry;
using plat::wm::WindowClass;

namespace {

// The built-in classes go in first, so a program class that reuses one of their names is refused
// as a duplicate whatever the order of calls.
ATOM Register(const WNDCLASSEXA& wc) {
  plat::wm::EnsureBuiltInClasses();
  // IS_INTRESOURCE must be asked before the name is dereferenced: an atom passed as a pointer is a
  // small number, not readable memory. An empty name is refused too, as are negative extra sizes.
  if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName ||
      wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass cls;
  cls.name = wc.lpszClassName;
  cls.style = wc.style;
  cls.proc = wc.lpfnWndProc;
  cls.clsExtra = wc.cbClsExtra;
  cls.wndExtra = wc.cbWndExtra;
  cls.instance = wc.hInstance;
  cls.icon = wc.hIcon;
  cls.iconSmall = wc.hIconSm;
  cls.cursor = wc.hCursor;
  cls.background = wc.hbrBackground;
  // A menu given as a resource number is not kept, so GetClassInfo later reports a null menu name
  // for such a class.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls.menuName = wc.lpszMenuName;
  return ClassRegistry::get().add(std::move(cls));
}

// The two strings are not copied: the pointers lead into the WindowClass itself and hold as long
// as that object lives and its strings stay unchanged. cbSize is left to the caller.
void Fill(const WindowClass& c, WNDCLASSEXA* out) {
  out->style = c.style;
  out->lpfnWndProc = c.proc;
  out->cbClsExtra = c.clsExtra;
  out->cbWndExtra = c.wndExtra;
  out->hInstance = c.instance;
  out->hIcon = c.icon;
  out->hIconSm = c.iconSmall;
  out->hCursor = c.cursor;
  out->hbrBackground = c.background;
  out->lpszMenuName = c.menuName.empty() ? nullptr : c.menuName.c_str();
  out->lpszClassName = c.name.c_str();
}

}  // namespace

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The initializer is positional. The size goes in front and the small icon, which the older
  // structure lacks, goes last as null.
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra,
                 wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName,
                 wc->lpszClassName, nullptr};
  return Register(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

// The instance is ignored, since the registry has one set of names for the whole process. A null
// name matches nothing and fails in remove with ERROR_CLASS_DOES_NOT_EXIST.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  // Without this, naming a built-in class before anything else had registered it would report an
  // unknown class instead of a denied access.
  plat::wm::EnsureBuiltInClasses();
  auto cls = ClassRegistry::get().find(className);
  if (cls && cls->builtIn) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return ClassRegistry::get().remove(className) ? TRUE : FALSE;
}

BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* out) {
  plat::wm::EnsureBuiltInClasses();
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto cls = ClassRegistry::get().find(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->cbSize = sizeof(WNDCLASSEXA);
  Fill(*cls, out);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  WNDCLASSEXA ex{};
  // The extended call does the lookup and sets the error; the copy below drops cbSize and the
  // small icon.
  if (!GetClassInfoExA(instance, className, &ex)) return FALSE;
  *out = WNDCLASSA{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance,
                   ex.hIcon, ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  auto w = plat::wm::Lookup(hwnd);
  if (!w) return 0;
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::string& name = w->cls->name;
  // One byte is kept for the terminator, so a long name is cut: "Button" with size 4 gives "But"
  // and returns 3.
  int n = static_cast<int>(std::min<size_t>(name.size(), static_cast<size_t>(size - 1)));
  std::memcpy(buffer, name.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  auto w = plat::wm::Lookup(hwnd);
  if (!w) return 0;
  auto lock = plat::wm::LockTable();
  const WindowClass& c = *w->cls;
  switch (index) {
    case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c.background);
    case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(c.cursor);
    case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(c.icon);
    case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(c.iconSmall);
    case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(c.instance);
    case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c.clsExtra);
    case GCW_ATOM: return c.atom;
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
}

// The change lands in the class object that all windows of the class share. A new GCLP_WNDPROC
// does not redirect windows that already exist, because CallProc reads the procedure held by the
// window.
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto w = plat::wm::Lookup(hwnd);
  if (!w) return 0;
  auto lock = plat::wm::LockTable();
  WindowClass& c = *w->cls;
  ULONG_PTR old = 0;
  // Works for the handle and function pointer fields, whose bits can be reinterpreted as an
  // integer and back. The style is a plain UINT, so it is converted by value in its own case.
  auto swap = [&](auto& field) {
    old = reinterpret_cast<ULONG_PTR>(field);
    field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(value);
  };
  switch (index) {
    case GCLP_HBRBACKGROUND: swap(c.background); break;
    case GCLP_HCURSOR: swap(c.cursor); break;
    case GCLP_HICON: swap(c.icon); break;
    case GCLP_HICONSM: swap(c.iconSmall); break;
    case GCLP_WNDPROC: swap(c.proc); break;
    case GCL_STYLE: old = c.style; c.style = static_cast<UINT>(value); break;
    // The extra sizes, the module and the atom can be read through GetClassLongPtrA but end up
    // here when written.
    default: SetLastError(ERROR_INVALID_INDEX); return 0;
  }
  return old;
}
