/*
 * Turns the codes stored in a profile into display text, partly from the string table through
 * Loaded and partly from literal arrays. Some codes index an array after a range check, while
 * codes paired with string ids go through Lookup. Text arguments are dereferenced at once, so they
 * must not be null. An empty result means the code has no text to show.
 */
#include "profiles/ProfileTexts.h"

#include <cstdlib>
#include <iterator>

#include "controller/CoreGlobals.h"

namespace {

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

struct CodeText {
  int code;
  UINT stringId;
};

// The scan compares codes rather than indexing, so a table may have gaps: cipher 4 finds string
// 113, while cipher 2 runs off the end and gives an empty text.
CString Lookup(const CodeText* table, std::size_t count, int code) {
  for (std::size_t i = 0; i < count; ++i) {
    if (table[i].code == code) return Loaded(table[i].stringId);
  }
  return CString();
}

// Index = "AuthMode"; 2 has no name of its own (a blank).
constexpr UINT kAuthNames[] = {146, 147, 2179, 116, 117, 118, 325, 326};
constexpr UINT kLeapName = 308;
constexpr CodeText kCipherNames[] = {{0, 124}, {1, 123}, {4, 113}, {6, 114}};
constexpr CodeText kNetworkTypes[] = {{0, 120}, {1, 121}, {2, 122}};
constexpr LPCSTR kLeapCiphers[] = {"WEP", "WPA-TKIP", "WPA2-AES"};
constexpr LPCSTR kTxPowers[] = {"Auto", "100%", "75 %", "50 %", "25 %", "10 %", "Lowest"};
constexpr UINT kAutoText = 122;
constexpr int kJapanOffsets[] = {8, 12, 16};

}  // namespace

CString AuthModeName(int authMode, BOOL leapEnabled) {
  // This has to precede the LEAP test: a code of 9 with LEAP on first becomes 0 and then reads as
  // LEAP.
  if (authMode < 0 || authMode >= static_cast<int>(std::size(kAuthNames))) authMode = 0;
  if (authMode == 0 && leapEnabled) return Loaded(kLeapName);
  return Loaded(kAuthNames[authMode]);
}

CString CipherModeName(int cipherMode) {
  return Lookup(kCipherNames, std::size(kCipherNames), cipherMode);
}

CString LeapCipherName(LPCSTR leapEncryType) {
  // Text without a leading number also becomes 0 and so reads WEP, while "3" is past the last name
  // and gives an empty text.
  const int code = leapEncryType[0] == '\0' ? 0 : std::atoi(leapEncryType);
  if (code < 0 || code >= static_cast<int>(std::size(kLeapCiphers))) return CString();
  return kLeapCiphers[code];
}

CString NetworkTypeName(LPCSTR networkType) {
  if (networkType[0] == '\0') return CString();
  return Lookup(kNetworkTypes, std::size(kNetworkTypes), std::atoi(networkType));
}

CString TxPowerName(LPCSTR txPower) {
  if (txPower[0] == '\0') return CString();
  const int code = std::atoi(txPower);
  if (code < 0 || code >= static_cast<int>(std::size(kTxPowers))) return CString();
  return kTxPowers[code];
}

CString ChannelText(LPCSTR channel, LPCSTR networkType) {
  // Tested before the channel, so this network type gets the automatic text even when no channel
  // is stored.
  if (networkType[0] != '\0' && std::atoi(networkType) == 1) return Loaded(kAutoText);
  if (channel[0] == '\0') return CString();
  const int number = std::atoi(channel);
  CString text;
  for (int offset : kJapanOffsets) {
    // A Japan row is stored as the base plus its offset, so base + 12 prints "J12"; a number
    // matching no offset prints unchanged.
    if (number == g_nJapanChannelBase + offset) {
      text.Format("J%d", offset);
      return text;
    }
  }
  text.Format("%d", number);
  return text;
}
