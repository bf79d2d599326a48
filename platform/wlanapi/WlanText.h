// Copies between the service's records and the fixed fields of the published structures.
#pragma once

#include <string>

#include "platform/wlanapi/WlanApi.h"
#include "sim/wlan/WlanRecords.h"

namespace plat {

class WlanText {
 public:
  // Copies at most capacity - 1 characters and always terminates.
  static void copy(WCHAR* out, std::size_t capacity, const std::wstring& text);
  static void ssid(DOT11_SSID& out, const sim::Bytes& ssid);
  // nullopt when the SSID's length is above 32.
  static std::optional<sim::Bytes> ssid(const DOT11_SSID& in);
  // The characters of a terminated wide text, at most `limit` of them; nullopt when no
  // terminator comes within the limit.
  static std::optional<std::wstring> bounded(LPCWSTR text, std::size_t limit);
};

}  // namespace plat
