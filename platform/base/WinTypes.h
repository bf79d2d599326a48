// The platform's basic types, written for this stand-in: the sizes are those of the 32-bit
// desktop platform the program was written for where they reach a byte layout (BYTE, WORD,
// DWORD, LONG are fixed width); pointer-sized types follow the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

using BYTE = std::uint8_t;
using UCHAR = std::uint8_t;
using CHAR = char;
using WCHAR = wchar_t;
using TCHAR = char;  // the program is an ANSI build
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using SHORT = std::int16_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using ULONGLONG = std::uint64_t;
using LONGLONG = std::int64_t;
using DWORD64 = std::uint64_t;
using FLOAT = float;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using HRESULT = std::int32_t;
using ATOM = WORD;
using COLORREF = DWORD;
using LCID = DWORD;
using LANGID = WORD;

using PVOID = void*;
using LPVOID = void*;
using LPCVOID = const void*;
using PBYTE = BYTE*;
using LPBYTE = BYTE*;
using PDWORD = DWORD*;
using LPDWORD = DWORD*;
using PULONG = ULONG*;
using LPLONG = LONG*;
using PBOOL = BOOL*;
using LPBOOL = BOOL*;
using LPSTR = char*;
using LPCSTR = const char*;
using PSTR = char*;
using PCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;
using PWSTR = wchar_t*;
using PCWSTR = const wchar_t*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif
#ifndef APIENTRY
#define APIENTRY
#endif
// Leaves the literal as it is because TCHAR is char here; an L prefix would yield wchar_t text
// that LPCTSTR cannot take.
#define _T(x) x
#define TEXT(x) x
#define UNREFERENCED_PARAMETER(p) (void)(p)

// Handles are distinct opaque pointer types so that overloads and mistakes are caught by the
// compiler, as on the original platform with STRICT.
#define SKYLET_DECLARE_HANDLE(name) \
  struct name##__ {                 \
    int unused;                     \
  };                                \
  using name = name##__*
using HANDLE = void*;
using PHANDLE = HANDLE*;
// Each use makes a struct of its own, so passing an HWND where an HMENU is expected fails to
// compile. Aliases give up that check: HCURSOR is the same type as HICON, and HGDIOBJ, being
// void*, takes any of these handles.
SKYLET_DECLARE_HANDLE(HWND);
SKYLET_DECLARE_HANDLE(HINSTANCE);
SKYLET_DECLARE_HANDLE(HKEY);
SKYLET_DECLARE_HANDLE(HMENU);
SKYLET_DECLARE_HANDLE(HICON);
SKYLET_DECLARE_HANDLE(HBITMAP);
SKYLET_DECLARE_HANDLE(HBRUSH);
SKYLET_DECLARE_HANDLE(HPEN);
SKYLET_DECLARE_HANDLE(HFONT);
SKYLET_DECLARE_HANDLE(HRGN);
SKYLET_DECLARE_HANDLE(HPALETTE);
SKYLET_DECLARE_HANDLE(HDC);
SKYLET_DECLARE_HANDLE(HRSRC);
SKYLET_DECLARE_HANDLE(HGLOBAL_OBJ);
SKYLET_DECLARE_HANDLE(HIMAGELIST);
SKYLET_DECLARE_HANDLE(HTHEME);
using HMODULE = HINSTANCE;
using HCURSOR = HICON;
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

// All bits set, so it is not null: a plain null test does not catch this failure value.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define INFINITE 0xFFFFFFFFu
// By platform convention the count includes the terminating NUL, which leaves 259 characters for
// the path.
#define MAX_PATH 260

// Four fixed-width LONGs make 16 bytes even on a host whose own long is 64 bits.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;
struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;

// One 64-bit count of 100 ns units split into two DWORDs. The struct is only DWORD-aligned, so
// join the halves by shifting rather than by casting its address to ULONGLONG*.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  // Sits between month and day, so a positional initializer must supply it before wDay.
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using LPGUID = GUID*;
using REFGUID = const GUID&;
using IID = GUID;
using REFIID = const GUID&;
using CLSID = GUID;
using REFCLSID = const GUID&;
// Compares field by field and stops at the first difference; the fields fill all 16 bytes (4 + 2 +
// 2 + 8) without padding.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#define IsEqualGUID(a, b) ((a) == (b))

// The pointer follows the host, so the size differs between 32-bit and 64-bit builds; set nLength
// from sizeof, not from a constant.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Both views share the same eight bytes. LowPart is the low half of QuadPart only on a
// little-endian host; HighPart is signed so that it carries the sign.
union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and drops anything above them on a 64-bit host: 0x12345678 gives 0x1234, and
// LOWORD gives 0x5678.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) {
  // Widened before the shift: a WORD would promote to signed int, and a high word of 0x8000 or
  // more would reach its sign bit.
  return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
  return static_cast<WORD>(lo | (static_cast<WORD>(hi) << 8));
}
// Zero-extends to pointer size, unlike MAKELPARAM, which goes through LONG and sign-extends.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  // The step through LONG keeps the sign on a 64-bit host: lo 0 and hi 0xFFFF give 0xFFFF0000,
  // which becomes -65536 and not 4294901760.
  return static_cast<LPARAM>(static_cast<LONG>(MAKELONG(lo, hi)));
}
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) {
  return static_cast<LRESULT>(static_cast<LONG>(MAKELONG(lo, hi)));
}
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
// The cast to SHORT restores negative coordinates: a high word of 0xFFFF reads as -1, where HIWORD
// alone would give 65535.
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }
constexpr COLORREF RGB(int r, int g, int b) {
  // Red goes in the lowest byte and the top byte stays zero: RGB(255, 128, 0) is 0x000080FF. Each
  // part is masked, so 256 wraps to 0 instead of spilling into its neighbour.
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Resource ids passed where a name is expected.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
// True for any pointer value up to 0xFFFF, null included, so a caller that must tell null from an
// id needs a separate test.
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// Tests the sign bit, so positive codes such as 1 count as success too; compare with 0 only when
// that exact code matters.
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

using PUINT = UINT*;
using LPUINT = UINT*;

using PINT = INT*;
using LPINT = INT*;

// Security descriptors reach the platform only as opaque pointers (COM security, objects).
using PSECURITY_DESCRIPTOR = void*;
