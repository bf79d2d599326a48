// The WPS PIN rule and the status line the WPS page makes of the driver's status word.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "advanced/CPageWPSDlg.h"
#include "advanced/WpsPin.h"
#include "advanced/WpsStatusTable.h"
#include "tests/support/CaseName.h"

namespace {

// Two tables drive two checks here: one feeds PIN text to the validator, the other feeds raw
// status words to the lookups that give the status line's text and its progress value. Between
// them, a plain test draws PINs from the dialog's own generator and recomputes the last digit with
// the dialog's checksum function, so generator and checksum are held to each other. The PrintTo
// overloads give gtest readable text for a row in place of a raw byte dump.
struct PinCase {
  const char* text;
  bool valid;
};
// gtest finds this overload by argument lookup, so it has to stay in the same namespace as
// PinCase. The row for 12345670 prints as valid_12345670.
void PrintTo(const PinCase& c, std::ostream* os) { *os << (c.valid ? "valid_" : "refused_") << c.text; }

class WpsPinRule : public ::testing::TestWithParam<PinCase> {};

TEST_P(WpsPinRule, AcceptsExactlyEightDigitsEndingInTheirChecksum) {
  const PinCase c = GetParam();
  // The start value lies above every eight-digit number, so a write by the validator cannot be
  // mistaken for an untouched variable.
  ULONG value = 0xFFFFFFFF;
  EXPECT_EQ(IsValidWpsPin(c.text, &value) == TRUE, c.valid);
  if (c.valid) {
    // stoul reads base ten despite leading zeros, so the text 00000000 has to come back as 0.
    EXPECT_EQ(value, std::stoul(c.text));
  } else {
    EXPECT_EQ(value, 0xFFFFFFFFu) << "a refused PIN leaves the value alone";
  }
}

// The first seven digits are weighted 3, 1, 3, 1, 3, 1, 3 and the eighth brings the sum up to a
// multiple of ten. For 1234567 the sum is 3+2+9+4+15+6+21 = 60, so the last digit is 0 and
// 12345671 is refused. For 4922687 it is 76, which needs a 4. The rows ending in a letter or
// starting with a minus sign are eight characters long, so a length check alone would let them
// through.
INSTANTIATE_TEST_SUITE_P(Vectors, WpsPinRule,
                         ::testing::Values(PinCase{"12345670", true}, PinCase{"00000000", true},
                                           PinCase{"49226874", true}, PinCase{"24680134", true},
                                           PinCase{"99999995", true}, PinCase{"12345671", false},
                                           PinCase{"49226870", false}, PinCase{"1234567", false},
                                           PinCase{"", false}, PinCase{"123456700", false},
                                           PinCase{"1234567a", false}, PinCase{"-1234567", false}),
                         testsupport::PrintedCaseName());

TEST(WpsPin, GeneratedPinsCarryTheirChecksumAndDiffer) {
  std::set<ULONG> seen;
  for (int i = 0; i < 16; ++i) {
    ULONG pin = 0;
    ASSERT_TRUE(CPageWPSDlg::GenerateRandomPin(&pin));
    // The limit is numeric only: a smaller number stands for a PIN with leading zeros.
    ASSERT_LT(pin, 100000000u);
    // Dividing by ten strips the check digit and the remainder is that digit: 12345670 splits into
    // 1234567 and 0.
    EXPECT_EQ(CPageWPSDlg::ComputePinChecksum(pin / 10), static_cast<int>(pin % 10));
    seen.insert(pin);
  }
  // Sixteen draws from ten million: a repeat would mean the source is not random.
  EXPECT_EQ(seen.size(), 16u);
}

// The word is the driver's value with the PIN bit still in it, while text is the full line
// including the PBC or PIN prefix.
struct StatusCase {
  DWORD word;
  const char* text;
  int progress;  // kWpsProgressKeep: the bar stays where it was
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << std::hex << "0x" << c.word; }

class WpsStatusLine : public ::testing::TestWithParam<StatusCase> {};

TEST_P(WpsStatusLine, ShowsThePrefixTheTextAndTheProgress) {
  const StatusCase c = GetParam();
  // The text lookup gets the whole word because the prefix depends on the PIN bit.
  EXPECT_EQ(std::string(WpsStatusText(WpsStatusCode{c.word})), c.text);
  // The table is searched by code alone, so the PIN bit is masked off first.
  const WpsStatusEntry* entry = FindWpsStatus(c.word & kWpsStatusCodeBits);
  // A code with no entry counts as keeping the bar, so such a row passes whether the table lacks
  // the code or holds it with the keep value.
  EXPECT_EQ(entry != nullptr ? entry->progress : kWpsProgressKeep, c.progress);
}

constexpr int kKeep = kWpsProgressKeep;
constexpr DWORD kPin = kWpsStatusPinRunBit;

// A row whose text is only a prefix stands for a code without wording, such as 0x010 or 0x02C at
// the edge of a run of known codes. Keep and 0 differ: 0x101 to 0x106 leave the bar where it
// stood, while 0x201 to 0x204 set it back to 0. The sending and receiving side of one message
// share a value, as 0x012 and 0x022 both give 40 for M1.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, WpsStatusLine,
    ::testing::Values(
        StatusCase{0x000, "PBC - WPS status is not used", 0}, StatusCase{kPin | 0x001, "PIN - WPS status is idled", kKeep},
        StatusCase{0x002, "PBC - Scanning AP", 10}, StatusCase{0x003, "PBC - Begin associating to WPS AP", 15},
        StatusCase{0x004, "PBC - Associated to WPS AP", 20}, StatusCase{0x005, "PBC - Sending EAPOL-Start", 25},
        StatusCase{0x006, "PBC - Sending EAP-Rsp(ID)", 30}, StatusCase{0x007, "PBC - Sending EAP Response (ACK)", kKeep},
        StatusCase{0x008, "PBC - ", kKeep}, StatusCase{0x009, "PBC - Receive EAP-Req (NACK)", kKeep},
        StatusCase{0x00A, "PBC - ", kKeep}, StatusCase{0x00E, "PBC - ", kKeep},
        StatusCase{0x00F, "PBC - Configured", 95}, StatusCase{0x010, "PBC - ", kKeep},
        StatusCase{0x011, "PBC - Receive EAPReq WPS_Start", 35}, StatusCase{0x012, "PBC - Sending M1", 40},
        StatusCase{kPin | 0x013, "PIN - Received M2", 45}, StatusCase{0x014, "PBC - Received M2D", 50},
        StatusCase{0x015, "PBC - Sending M3", 60}, StatusCase{0x016, "PBC - Received M4", 65},
        StatusCase{0x017, "PBC - Sending M5", 70}, StatusCase{0x018, "PBC - Received M6", 75},
        StatusCase{0x019, "PBC - Sending M7", 80}, StatusCase{0x01A, "PBC - Received M8", 85},
        StatusCase{0x01B, "PBC - Sending EAP Response (Done)", 90}, StatusCase{0x01C, "PBC - ", kKeep},
        StatusCase{0x021, "PBC - ", kKeep}, StatusCase{kPin | 0x022, "PIN - Received M1", 40},
        StatusCase{0x023, "PBC - Sending M2", 45}, StatusCase{0x024, "PBC - Sending M2D", 50},
        StatusCase{0x025, "PBC - Sending M3", 60}, StatusCase{0x026, "PBC - Sending M4", 65},
        StatusCase{0x027, "PBC - Received M5", 70}, StatusCase{0x028, "PBC - Sending M6", 75},
        StatusCase{0x029, "PBC - Received M7", 80}, StatusCase{0x02A, "PBC - Sending M8", 85},
        StatusCase{0x02B, "PBC - Received EAP Response (Done)", 90}, StatusCase{0x02C, "PBC - ", kKeep},
        StatusCase{0x100, "PBC - ", kKeep}, StatusCase{0x101, "PBC - Too many PBC AP available", kKeep},
        StatusCase{0x102, "PBC - No PBC AP available", kKeep}, StatusCase{kPin | 0x103, "PIN - Received EAP-FAIL", kKeep},
        StatusCase{kPin | 0x104, "PIN - Receive EAP with wrong NONCE", kKeep},
        StatusCase{kPin | 0x105, "PIN - Receive EAP without integrity (Hmac mismatch)", kKeep},
        StatusCase{kPin | 0x106, "PIN - Error PIN Code (R-Hash mismatch)", kKeep},
        StatusCase{kPin | 0x201, "PIN - Invalid SSID in PIN mode", 0},
        StatusCase{kPin | 0x202, "PIN - Receive EAP-Req with wrong WPS SMI Vendor Id", 0},
        StatusCase{kPin | 0x203, "PIN - Receive EAP-Req with wrong WPS Vendor Type", 0},
        StatusCase{kPin | 0x204, "PIN - WPS Eap process failed", 0}, StatusCase{kPin | 0x205, "PIN - ", kKeep},
        StatusCase{0x300, "PBC - ", kKeep}),
    testsupport::PrintedCaseName());

}  // namespace
