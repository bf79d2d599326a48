// Starting programs. The programs this one starts (the bridging and swap tools beside it)
// belong to the adapter's software package, not to this machine, so nothing runs: the launch
// is recorded (sim::ProcessLog) and succeeds when the executable's file exists, with process
// and thread handles that CloseHandle takes and a wait finds already ended.
//
// The executable is the application name when one is given, else the command line's first
// token (quoted or up to the first blank), with ".exe" added when it has no extension. A bare
// name is looked for, in order, in the program's folder, the current directory, the system
// folder and the Windows folder.
// Not done: the platform's retries of an unquoted path with blanks, the PATH search, the
// environment block, process groups and job objects.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;
using STARTUPINFO = STARTUPINFOA;
using LPSTARTUPINFO = STARTUPINFOA*;

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

#define STARTF_USESHOWWINDOW 0x00000001u
#define CREATE_NEW_CONSOLE 0x00000010u
#define CREATE_NO_WINDOW 0x08000000u
#define NORMAL_PRIORITY_CLASS 0x00000020u

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes, LPSECURITY_ATTRIBUTES lpThreadAttributes,
                    BOOL bInheritHandles, DWORD dwCreationFlags, LPVOID lpEnvironment,
                    LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation);
#define CreateProcess CreateProcessA
