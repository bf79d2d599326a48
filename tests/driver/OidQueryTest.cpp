// Each OID's record as the program reads it, on the test machine's adapter.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;
using testnet::U32;
using testnet::Words;
using Bytes = std::vector<std::uint8_t>;

// Reads records from the simulated adapter and compares them byte for byte with the layout
// expected, then covers the ways a request can fail. The table of cases goes through one
// parameterised test that sizes its buffer from the expected record. The error tests fill their
// buffers with a known byte to see what was written, or call DeviceIoControl themselves where the
// Request helper cannot form the bad call.
struct QueryCase {
  const char* name;
  ULONG oid;
  Bytes expected;
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class OidQueryTest : public ::testing::TestWithParam<QueryCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(OidQueryTest, RecordHasTheLayoutTheProgramReads) {
  const QueryCase& c = GetParam();
  // The buffer is exactly as long as the expected record, so a driver record that is longer fails
  // here as too short a buffer.
  testnet::Reply r = Query(c.oid, c.expected.size());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.returned, c.expected.size());
  EXPECT_EQ(r.bytes, c.expected);
}

// Words are little-endian and signal levels are signed: -48 is 0xFFFFFFD0 and arrives as D0 FF FF
// FF. The country word 0x0701 holds region 7 for 5 GHz in its high byte and region 1 for 2.4 GHz
// in its low byte.
INSTANTIATE_TEST_SUITE_P(
    Adapter, OidQueryTest,
    ::testing::Values(
        QueryCase{"DriverVersion", 0x00010110, {0x01, 0x05}},
        QueryCase{"CurrentAddress", 0x01010102, {0x00, 0x0E, 0x2F, 0x8A, 0x41, 0xC7}},
        QueryCase{"VendorAddress", 0x0D010702, {0x00, 0x0E, 0x2F, 0x8A, 0x41, 0xC7}},
        QueryCase{"WirelessMode", 0xFF0C0002, U32(9)},
        QueryCase{"CountryRegion", 0xFF0C0003, U32(0x0701)},
        // EEPROM version: major first; firmware version: major second.
        QueryCase{"EepromVersion", 0xFF0C0004, {1, 2, 0, 0}},
        QueryCase{"FirmwareVersion", 0xFF0C0005, {17, 0, 0, 0}},
        QueryCase{"LinkState", 0xFF0C000D, U32(1)},
        QueryCase{"RssiAntenna0", 0xFF0C000F, U32(static_cast<std::uint32_t>(-48))},
        QueryCase{"RssiAntenna1", 0xFF0C0010, U32(static_cast<std::uint32_t>(-53))},
        QueryCase{"OperatingMode", 0xFF0C001A, U32(0)},
        // mode word, transmit mode 2, mixed, kept byte, MCS auto, bandwidth, STBC, GI, kept byte
        QueryCase{"HtPhyMode", 0xFF0C0028, {9, 0, 0, 0, 2, 0, 5, 33, 1, 1, 1, 9}},
        QueryCase{"WpsButton", 0xFF0C002F, U32(0)},
        QueryCase{"TxConfig", 0xFF710111, Words({0, 0, 0, 1, 1, 0, 0, 7})}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

class OidQueryErrorsTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
};

TEST_F(OidQueryErrorsTest, ShortBufferFailsAndIsLeftAlone) {
  // One byte short of a six-byte address. Nothing is copied, not even the part that would fit.
  testnet::Reply r = testnet::Request(0x01010102, Bytes(5, 0xAA));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(r.returned, 0u);
  EXPECT_EQ(r.bytes, Bytes(5, 0xAA));
  // An empty vector is sent as a null pointer with size 0 and gives the same error.
  r = testnet::Request(0xFF0C0002, {});
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(OidQueryErrorsTest, LongerBufferGetsTheRecordAndItsSize) {
  testnet::Reply r = testnet::Request(0xFF0C0002, Bytes(16, 0xAA));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.returned, 4u);
  Bytes expected = U32(9);
  // Only the 12 added bytes get the fill, so the expected buffer is the four-byte record followed
  // by bytes the driver left alone.
  expected.resize(16, 0xAA);
  EXPECT_EQ(r.bytes, expected);
}

TEST_F(OidQueryErrorsTest, WhatTheDriverDoesNotAnswer) {
  struct Case {
    ULONG oid;
    const char* path;
  } cases[] = {
      {0xFF0C0022, testnet::kAdapterPath},  // a third antenna this adapter does not have
      {0xFF0C00FE, testnet::kAdapterPath},  // no such OID
      {0xFF810110, testnet::kAdapterPath},  // the driver version is not settable
      {0xFF8C002F, testnet::kAdapterPath},  // nor is the WPS button
      {0xFF0C0002, testnet::kLanPath},      // the Ethernet card has no vendor OIDs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.oid);
    // With 32 bytes offered, none of these can fail for lack of room, so the error is about the
    // OID itself.
    testnet::Reply r = testnet::Request(c.oid, Bytes(32, 0), c.path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(r.returned, 0u);
  }
  // The Ethernet card does answer the standard address query, so its refusal above is not a matter
  // of the path.
  testnet::Reply lanMac = testnet::Request(0x01010102, Bytes(6, 0), testnet::kLanPath);
  ASSERT_TRUE(lanMac.ok);
  EXPECT_EQ(lanMac.bytes, (Bytes{0x00, 0x1E, 0x8C, 0x52, 0x19, 0xA4}));
}

TEST_F(OidQueryErrorsTest, MalformedRequestsFailBeforeTheDriver) {
  // Opened by hand, because Request always sends a well-formed call.
  HANDLE h = plat::OpenDevice(testnet::kAdapterPath, 0);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ULONG oid = 0xFF0C0002;
  BYTE out[4];
  DWORD returned = 7;
  struct Case {
    DWORD code;
    DWORD inSize;
    LPDWORD returned;
    DWORD error;
  } cases[] = {
      {0x00170006, 4, &returned, ERROR_INVALID_FUNCTION},
      {IOCTL_NDIS_QUERY_GLOBAL_STATS, 2, &returned, ERROR_INVALID_PARAMETER},
      {IOCTL_NDIS_QUERY_GLOBAL_STATS, 8, &returned, ERROR_INVALID_PARAMETER},
      {IOCTL_NDIS_QUERY_GLOBAL_STATS, 4, nullptr, ERROR_INVALID_PARAMETER},
  };
  // Each row spoils one argument: the control code, an input size that is not the four bytes of an
  // OID, or the missing pointer for the returned count.
  for (const Case& c : cases) {
    EXPECT_FALSE(DeviceIoControl(h, c.code, &oid, c.inSize, out, sizeof out, c.returned, nullptr));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A handle value that no open returned is told apart from a bad request on a good handle.
  EXPECT_FALSE(DeviceIoControl(reinterpret_cast<HANDLE>(0x4444), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, 4, out,
                               sizeof out, &returned, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(h);
}

}  // namespace
