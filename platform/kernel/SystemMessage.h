// The system's message texts for its error codes, as FormatMessage gives them: only messages
// from the system's own table (FORMAT_MESSAGE_FROM_SYSTEM); none of them has inserts. Each text
// is one line and ends with the line break the table holds; a width in the flags breaks nothing
// here and leaves that break as it is.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu
#define ERROR_MR_MID_NOT_FOUND 317L

// Copies the message of dwMessageId into lpBuffer (nSize characters with the terminating
// null) and returns its length without the null; 0 with the last error set when the id has
// no message (ERROR_MR_MID_NOT_FOUND), the buffer is too small (ERROR_INSUFFICIENT_BUFFER) or
// the flags ask for what is not kept here (ERROR_INVALID_PARAMETER).
DWORD FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                     DWORD nSize, void* Arguments);
