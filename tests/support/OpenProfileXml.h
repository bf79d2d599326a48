// The WLAN profile document of an open network, as a client beside the program stores or
// connects with it.
#pragma once

#include <string>

namespace testsupport {

inline std::wstring OpenProfileXml(const std::string& ssid) {
  const std::string xml =
      "<?xml version=\"1.0\"?>\n"
      "<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">"
      "<name>" + ssid + "</name><SSIDConfig><SSID><name>" + ssid + "</name></SSID></SSIDConfig>"
      "<connectionType>ESS</connectionType><connectionMode>manual</connectionMode>"
      "<MSM><security><authEncryption><authentication>open</authentication>"
      "<encryption>none</encryption><useOneX>false</useOneX></authEncryption></security></MSM>"
      "</WLANProfile>";
  return std::wstring(xml.begin(), xml.end());
}

}  // namespace testsupport
