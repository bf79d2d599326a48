// Secret profile values (WEP keys, pre-shared keys, passwords, the WPS key and PIN) are kept as
// the lower-case hex text of the current user's data-protection blob of the clear text.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/base/WinTypes.h"

// The stored form of a clear value; empty stays empty. Empty as well when the platform cannot
// protect it: a secret is never written in clear.
CString ProtectProfileValue(LPCSTR clearText);
// The clear value of a stored one. Hex text that unprotects gives its clear text; a value that
// is not one of our blobs is taken as the clear text of a file from before protection; one of
// our blobs that does not unprotect (another user's, altered, or whose hex text is damaged:
// odd length, a non-hex digit) gives empty.
CString UnprotectProfileValue(LPCSTR storedText);
