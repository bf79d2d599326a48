// The machine's one ANSI code page and the conversions between narrow and wide text. Every
// narrow text of the machine (window texts, resources, the program's strings, SSIDs, profile
// names, certificate names) is in this code page, and every conversion goes through here.
//
// The ANSI code page is UTF-8 (65001): it is what the radio world's SSIDs, the scenario and the
// host's files carry. A byte that does not begin a valid UTF-8 sequence is read as its
// character in the Western code page (1252), so a text that an older version wrote in that code
// page still reads as it was written. Wide characters are whole code points here (WCHAR holds
// 32 bits), so there are no surrogate pairs.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

// MultiByteToWideChar: fail on a byte sequence the code page does not define.
#define MB_ERR_INVALID_CHARS 0x00000008
// WideCharToMultiByte: fail on a character the code page cannot hold.
#define WC_ERR_INVALID_CHARS 0x00000080

using LPCCH = const char*;
using LPCWCH = const WCHAR*;

// 65001.
UINT GetACP();
// Whether the code page is one the machine converts (CP_ACP, CP_OEMCP, CP_THREAD_ACP, 1252,
// 65001).
BOOL IsValidCodePage(UINT codePage);

// cbMultiByte -1: the text is NUL-terminated and the terminator is converted too. cchWideChar
// 0: returns the characters needed, writing nothing. Returns the characters written, or 0
// with ERROR_INSUFFICIENT_BUFFER (the buffer then holds what fitted), ERROR_INVALID_PARAMETER
// (an unknown code page, a null text, a negative count) or ERROR_NO_UNICODE_TRANSLATION (an
// invalid sequence under MB_ERR_INVALID_CHARS).
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH multiByte, int cbMultiByte, LPWSTR wide,
                        int cchWideChar);

// The same shape the other way. In UTF-8 every character has bytes; a value that is no
// character (past U+10FFFF, a surrogate) becomes U+FFFD, or fails under WC_ERR_INVALID_CHARS.
// In the Western code page a character it lacks becomes defaultChar's first byte ('?' when
// none is given) and sets *usedDefaultChar. For UTF-8, as on the platform, defaultChar and
// usedDefaultChar must be null.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH wide, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCCH defaultChar, LPBOOL usedDefaultChar);
