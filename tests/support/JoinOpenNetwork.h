// Joining an open network of the world from outside the program, as another client of the
// wireless service beside it would, on the default machine's adapter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/wlanapi/WlanApi.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/support/ProgramHarness.h"

namespace testsupport {

// settle: how long the clock runs on after the connect request.
inline void JoinOpenNetwork(ProgramHarness& h, const std::string& ssid, int settle = 2000) {
  static constexpr GUID kAdapterGuid = {0x6F3A9C12, 0x4B7E, 0x4D21,
                                        {0x9A, 0x35, 0x2C, 0x8E, 0x1F, 0x0B, 0x7D, 0x64}};
  HANDLE client = NULL;
  DWORD version = 0;
  ASSERT_EQ(WlanOpenHandle(2, NULL, &version, &client), ERROR_SUCCESS);
  const std::wstring profile = OpenProfileXml(ssid);
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_temporary_profile, profile.c_str(), NULL, NULL,
                               dot11_BSS_type_infrastructure, 0};
  ASSERT_EQ(WlanConnect(client, &kAdapterGuid, &p, NULL), ERROR_SUCCESS);
  h.Advance(settle);
  WlanCloseHandle(client, NULL);
}

}  // namespace testsupport
