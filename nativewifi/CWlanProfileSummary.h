// The texts read back from one stored Native Wifi profile.
#pragma once

#include "platform/Platform.h"

struct CWlanProfileSummary {
  CString strName;
  CString strSsid;
  CString strConnectionType;
  CString strAuthentication;
  CString strEncryption;
  CString strSpare;  // always empty
  CString strAutoSwitch;
};
