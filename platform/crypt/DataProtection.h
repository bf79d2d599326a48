// Data protection for the current user (or the machine): a blob that only the same user on the
// same machine root can turn back into the data. AES-256-GCM under a random key of that user,
// kept in the machine root with mode 0600; the optional entropy must match on unprotect.
// The output's pbData is LocalAlloc'ed memory, freed by the caller with LocalFree.
// No prompt is ever shown: a prompt structure is accepted and ignored, as with
// CRYPTPROTECT_UI_FORBIDDEN.
#pragma once

#include "platform/base/WinTypes.h"

struct DATA_BLOB {
  DWORD cbData;
  BYTE* pbData;
};
using PDATA_BLOB = DATA_BLOB*;
using CRYPT_INTEGER_BLOB = DATA_BLOB;

struct CRYPTPROTECT_PROMPTSTRUCT {
  DWORD cbSize;
  DWORD dwPromptFlags;
  HWND hwndApp;
  LPCWSTR szPrompt;
};
using PCRYPTPROTECT_PROMPTSTRUCT = CRYPTPROTECT_PROMPTSTRUCT*;

#define CRYPTPROTECT_UI_FORBIDDEN 0x1u
#define CRYPTPROTECT_LOCAL_MACHINE 0x4u
#define CRYPTPROTECT_AUDIT 0x10u
#define CRYPTPROTECT_VERIFY_PROTECTION 0x40u
#define CRYPTPROTECT_PROMPT_ON_UNPROTECT 0x1u
#define CRYPTPROTECT_PROMPT_ON_PROTECT 0x2u

// Errors (GetLastError): ERROR_INVALID_PARAMETER for a missing input or output;
// ERROR_INVALID_DATA for bytes that are no blob of ours; NTE_BAD_KEY_STATE for a blob of
// another user, another machine root or other entropy, or one that was altered; NTE_FAIL when
// the key cannot be read or created.
BOOL CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy,
                      PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                      DATA_BLOB* pDataOut);
// ppszDataDescr, when given, receives the description (LocalAlloc'ed; LocalFree it), or an
// empty one.
BOOL CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy,
                        PVOID pvReserved, CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags,
                        DATA_BLOB* pDataOut);
