// The one header the program includes for the platform: every facility's umbrella.
#pragma once

// The C runtime the program uses comes with the platform's headers, as it does there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

#if __has_include("platform/kernel/Kernel.h")
#include "platform/kernel/Kernel.h"
#endif
#include "platform/kernel/KernelObject.h"
#if __has_include("platform/files/Files.h")
#include "platform/files/Files.h"
#endif
#if __has_include("platform/registry/Registry.h")
#include "platform/registry/Registry.h"
#endif
#if __has_include("platform/profile/PrivateProfile.h")
#include "platform/profile/PrivateProfile.h"
#endif
#if __has_include("platform/user/User.h")
#include "platform/user/User.h"
#endif
#if __has_include("platform/gdi/Gdi.h")
#include "platform/gdi/Gdi.h"
#endif
#if __has_include("platform/afxcore/AfxCore.h")
#include "platform/afxcore/AfxCore.h"
#endif
#if __has_include("platform/mfc/Afx.h")
#include "platform/mfc/Afx.h"
#endif
#if __has_include("platform/mfcgdi/AfxGdi.h")
#include "platform/mfcgdi/AfxGdi.h"
#endif
#if __has_include("platform/ndis/Ndis.h")
#include "platform/ndis/Ndis.h"
#endif
#if __has_include("platform/setupapi/SetupApi.h")
#include "platform/setupapi/SetupApi.h"
#endif
#if __has_include("platform/deviceio/DeviceIo.h")
#include "platform/deviceio/DeviceIo.h"
#endif
#if __has_include("platform/deviceio/ProcessApi.h")
#include "platform/deviceio/ProcessApi.h"
#endif
#if __has_include("platform/crypt/DataProtection.h")
#include "platform/crypt/DataProtection.h"
#include "platform/crypt/SystemRandom.h"
#endif
#if __has_include("platform/certstore/CertStore.h")
#include "platform/certstore/CertStore.h"
#endif
#if __has_include("platform/wlanapi/WlanApi.h")
#include "platform/wlanapi/WlanApi.h"
#endif
#include "platform/comdlg/CommDlg.h"
#if __has_include("platform/shell/Shell.h")
#include "platform/shell/Shell.h"
#endif
#if __has_include("platform/com/Com.h")
#include "platform/com/Com.h"
#endif
#if __has_include("platform/com/Wbem.h")
#include "platform/com/Wbem.h"
#endif
#if __has_include("platform/mfc/Application.h")
#include "platform/mfc/Application.h"
#endif

// Marks message handlers in class declarations; nothing to the compiler.
#ifndef afx_msg
#define afx_msg
#endif
// The framework's help command.
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
