/*
 * Moves names and SSIDs between counted containers and fixed fields, cutting what is too long on
 * the way out and rejecting it on the way in.
 */
#include "platform/wlanapi/WlanText.h"

#include <algorithm>
#include <cstring>

namespace plat {

void WlanText::copy(WCHAR* out, std::size_t capacity, const std::wstring& text) {
  if (capacity == 0) return;
  std::size_t n = std::min(text.size(), capacity - 1);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), out);
  out[n] = L'\0';
}

void WlanText::ssid(DOT11_SSID& out, const sim::Bytes& ssid) {
  std::memset(&out, 0, sizeof out);
  // An SSID over 32 bytes is cut; a shorter one leaves zeros behind it.
  std::size_t n = std::min<std::size_t>(ssid.size(), DOT11_SSID_MAX_LENGTH);
  out.uSSIDLength = static_cast<ULONG>(n);
  std::copy(ssid.begin(), ssid.begin() + static_cast<std::ptrdiff_t>(n), out.ucSSID);
}

std::optional<sim::Bytes> WlanText::ssid(const DOT11_SSID& in) {
  if (in.uSSIDLength > DOT11_SSID_MAX_LENGTH) return std::nullopt;
  return sim::Bytes(in.ucSSID, in.ucSSID + in.uSSIDLength);
}

std::optional<std::wstring> WlanText::bounded(LPCWSTR text, std::size_t limit) {
  if (!text) return std::nullopt;
  std::size_t n = 0;
  while (n <= limit && text[n] != L'\0') ++n;
  // With a limit of 3, "abc" stops at n = 3 and passes, while "abcd" reaches 4 and fails.
  if (n > limit) return std::nullopt;
  return std::wstring(text, n);
}

}  // namespace plat
