// The device-installation API, the part the program uses to find its adapter: the setup
// classes by name, the devices of a class, their registry properties and their driver key.
//
// Behaviour reproduced:
// - SetupDiGetClassDevsA takes a snapshot: a device unplugged afterwards stays in the list
//   (its properties still read), as on the platform. DIGCF_PRESENT leaves out devices that are
//   installed but not plugged in; an enumerator ("USB", "PCI") keeps only its devices.
// - A property the device does not have fails with ERROR_INVALID_DATA (many devices have no
//   friendly name); a buffer too small fails with ERROR_INSUFFICIENT_BUFFER and the required
//   size, and the buffer is left alone.
// - SP_DEVINFO_DATA.cbSize must be the structure's size (ERROR_INVALID_USER_BUFFER).
// Not done: device interfaces (DIGCF_DEVICEINTERFACE), the device's hardware key (DIREG_DEV),
// hardware profiles, property writes, classes other than the ones the registry lists.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

using HDEVINFO = PVOID;

struct SP_DEVINFO_DATA {
  DWORD cbSize;
  GUID ClassGuid;
  DWORD DevInst;
  ULONG_PTR Reserved;
};
using PSP_DEVINFO_DATA = SP_DEVINFO_DATA*;

// SetupDiGetClassDevs flags.
#define DIGCF_DEFAULT 0x00000001u
#define DIGCF_PRESENT 0x00000002u
#define DIGCF_ALLCLASSES 0x00000004u
#define DIGCF_PROFILE 0x00000008u
#define DIGCF_DEVICEINTERFACE 0x00000010u

// Device registry properties.
#define SPDRP_DEVICEDESC 0x00000000u
#define SPDRP_HARDWAREID 0x00000001u
#define SPDRP_COMPATIBLEIDS 0x00000002u
#define SPDRP_SERVICE 0x00000004u
#define SPDRP_CLASS 0x00000007u
#define SPDRP_CLASSGUID 0x00000008u
#define SPDRP_DRIVER 0x00000009u
#define SPDRP_CONFIGFLAGS 0x0000000Au
#define SPDRP_MFG 0x0000000Bu
#define SPDRP_FRIENDLYNAME 0x0000000Cu
#define SPDRP_LOCATION_INFORMATION 0x0000000Du
#define SPDRP_PHYSICAL_DEVICE_OBJECT_NAME 0x0000000Eu
#define SPDRP_MAXIMUM_PROPERTY 0x00000025u

// SetupDiOpenDevRegKey scope and key type.
#define DICS_FLAG_GLOBAL 0x00000001u
#define DICS_FLAG_CONFIGSPECIFIC 0x00000002u
#define DIREG_DEV 0x00000001u
#define DIREG_DRV 0x00000002u

BOOL SetupDiClassGuidsFromNameA(PCSTR ClassName, LPGUID ClassGuidList, DWORD ClassGuidListSize,
                                PDWORD RequiredSize);
HDEVINFO SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR Enumerator, HWND hwndParent, DWORD Flags);
BOOL SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData);
BOOL SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                       DWORD Property, PDWORD PropertyRegDataType,
                                       PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                       PDWORD RequiredSize);
// The device's driver key (DIREG_DRV) under HKEY_LOCAL_MACHINE, opened with samDesired;
// INVALID_HANDLE_VALUE (as an HKEY) on failure.
HKEY SetupDiOpenDevRegKey(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                          DWORD HwProfile, DWORD KeyType, REGSAM samDesired);
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet);

#define SetupDiClassGuidsFromName SetupDiClassGuidsFromNameA
#define SetupDiGetClassDevs SetupDiGetClassDevsA
#define SetupDiGetDeviceRegistryProperty SetupDiGetDeviceRegistryPropertyA
