// Sets, told from queries by the set marker, and what the driver keeps of them.
#include <gtest/gtest.h>

#include <ostream>

#include "sim/devices/Devices.h"
#include "sim/devices/DriverKey.h"
#include "tests/driver/DriverClient.h"
#include "tests/support/CaseName.h"

namespace {

using testnet::Query;
using testnet::Request;
using testnet::U32;
using testnet::Words;
using Bytes = std::vector<std::uint8_t>;

sim::DriverKey AdapterKey() { return sim::DriverKey(testnet::kAdapterKey); }

struct SetCase {
  const char* name;
  ULONG setOid;  // as the program sends it, marker included
  Bytes record;
  ULONG queryOid;
  Bytes readBack;
  const char* keyValue;  // the driver-key value the driver keeps it in, or null
  const char* keyText;
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class OidSetTest : public ::testing::TestWithParam<SetCase> {
 protected:
  testnet::NetMachine machine;
};

TEST_P(OidSetTest, SetIsReadBackAndKept) {
  const SetCase& c = GetParam();
  testnet::Reply set = Request(c.setOid, c.record);
  ASSERT_TRUE(set.ok) << set.error;
  EXPECT_EQ(set.returned, c.record.size());
  testnet::Reply read = Request(c.queryOid, c.queryOid == 0xFF0C0008 ? Words({0, 0x1004, 0}) : Bytes(c.readBack.size(), 0));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.bytes, c.readBack);
  if (c.keyValue) {
    EXPECT_EQ(AdapterKey().text(c.keyValue), c.keyText);
  }
}

const Bytes kHt = {9, 0, 0, 0, 2, 1, 5, 7, 0, 0, 1, 9};
const Bytes kTx = Words({1, 0, 2, 1, 3, 0, 0, 7});

INSTANTIATE_TEST_SUITE_P(
    Adapter, OidSetTest,
    ::testing::Values(
        SetCase{"WirelessMode", 0xFF8C0002, U32(5), 0xFF0C0002, U32(5), "WirelessMode", "5"},
        SetCase{"OperatingMode", 0xFF8C001A, U32(1), 0xFF0C001A, U32(1), "OpMode", "1"},
        SetCase{"CountryRegion", 0xFF8C0003, U32(0x0905), 0xFF0C0003, U32(0x0905), "CountryRegionABand", "9"},
        SetCase{"HtPhyMode", 0xFF8C0028, kHt, 0xFF0C0028, kHt, nullptr, nullptr},
        SetCase{"TxConfig", 0xFFF10111, kTx, 0xFF710111, kTx, nullptr, nullptr},
        SetCase{"MacRegister", 0xFF8C0008, Words({0, 0x1004, 0x12345678}), 0xFF0C0008,
                Words({0, 0x1004, 0x12345678}), nullptr, nullptr}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

class SetMarkerTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
};

TEST_F(SetMarkerTest, OnlyTheMarkerMakesASet) {
  // Data in a query's buffer is the query's input, never a new value.
  testnet::Reply q = Request(0xFF0C0002, U32(3));
  ASSERT_TRUE(q.ok);
  EXPECT_EQ(q.bytes, U32(9));
  EXPECT_EQ(Query(0xFF0C0002, 4).bytes, U32(9));
  // A standard OID with the marker ORed in, the way the program's transport sends every set,
  // is a set of that OID; the driver version is not settable.
  EXPECT_EQ(Request(0xFF810110, U32(0x0600)).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST_F(SetMarkerTest, ShortSetIsRefusedAndChangesNothing) {
  testnet::Reply r = Request(0xFF8C0002, Bytes{5, 0, 0});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
  EXPECT_EQ(r.returned, 0u);
  r = Request(0xFFF10111, Bytes(31, 1));
  EXPECT_EQ(r.error, static_cast<DWORD>(ERROR_INVALID_USER_BUFFER));
  EXPECT_EQ(Query(0xFF0C0002, 4).bytes, U32(9));
  EXPECT_EQ(Query(0xFF710111, 32).bytes, Words({0, 0, 0, 1, 1, 0, 0, 7}));
}

// The adapter's EEPROM may fix either band's region: bit 7 (2.4 GHz) and bit 15 (5 GHz) of
// the word say so, and a fixed region ignores what the program sets.
struct RegionCase {
  bool fixed24, fixed5;
  std::uint32_t reported;       // before any set
  std::uint32_t afterSet;       // after setting 0x0905
  const char* key24;            // "CountryRegion" afterwards
  const char* key5;             // "CountryRegionABand" afterwards
};

void PrintTo(const RegionCase& c, std::ostream* os) {
  *os << (c.fixed24 ? "fixed" : "free") << " 2.4 GHz, " << (c.fixed5 ? "fixed" : "free") << " 5 GHz";
}

class CountryRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(CountryRegionTest, FixedBitsAndFixedRegions) {
  const RegionCase& c = GetParam();
  nlohmann::json scenario = testnet::Scenario();
  scenario["adapter"]["countryRegion"] = {{"band24", 1}, {"band5", 7}, {"fixed24", c.fixed24}, {"fixed5", c.fixed5}};
  // A fixed region wins over what the driver key says.
  scenario["devices"]["net"][2]["driverKey"]["CountryRegion"] = "2";
  scenario["devices"]["net"][2]["driverKey"]["CountryRegionABand"] = "4";
  testnet::NetMachine machine(scenario);
  EXPECT_EQ(Query(0xFF0C0003, 4).bytes, U32(c.reported));
  // Bits 7 and 15 sent by the program do not make a region fixed.
  ASSERT_TRUE(Request(0xFF8C0003, U32(0x8985)).ok);
  EXPECT_EQ(Query(0xFF0C0003, 4).bytes, U32(c.afterSet));
  EXPECT_EQ(AdapterKey().text("CountryRegion"), c.key24);
  EXPECT_EQ(AdapterKey().text("CountryRegionABand"), c.key5);
}

INSTANTIATE_TEST_SUITE_P(Adapter, CountryRegionTest,
                         ::testing::Values(RegionCase{false, false, 0x0402, 0x0905, "5", "9"},
                                           RegionCase{true, false, 0x0481, 0x0981, "2", "9"},
                                           RegionCase{false, true, 0x8702, 0x8705, "5", "4"},
                                           RegionCase{true, true, 0x8781, 0x8781, "2", "4"}),
    testsupport::PrintedCaseName());

class DriverKeyPersistenceTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
};

TEST_F(DriverKeyPersistenceTest, SettingsComeBackAfterARestart) {
  ASSERT_TRUE(Request(0xFF8C0002, U32(6)).ok);
  ASSERT_TRUE(Request(0xFF8C001A, U32(1)).ok);
  // What the program itself writes into the key counts the same.
  ASSERT_TRUE(AdapterKey().setText("BGProtection", "2"));

  // Unplugged and back: the driver starts again from its key.
  sim::Devices::get().unplug("usb-wlan");
  sim::Devices::get().replug("usb-wlan");
  EXPECT_EQ(Query(0xFF0C0002, 4).bytes, U32(6));
  EXPECT_EQ(Query(0xFF0C001A, 4).bytes, U32(1));
  EXPECT_EQ(Query(0xFF710111, 32).bytes, Words({0, 0, 2, 1, 1, 0, 0, 7}));
  // The HT record's mode word follows the mode the driver came up in.
  EXPECT_EQ(Query(0xFF0C0028, 12).bytes[0], 6);

  // A whole new machine on the same root keeps them too.
  sim::Scenario::set(testnet::Scenario());
  EXPECT_EQ(Query(0xFF0C0002, 4).bytes, U32(6));
  EXPECT_EQ(Query(0xFF0C001A, 4).bytes, U32(1));
}

TEST_F(DriverKeyPersistenceTest, StateNotKeptInTheKeyIsLostOnRestart) {
  Bytes ht = {9, 0, 0, 0, 2, 1, 0, 15, 0, 0, 0, 0};
  ASSERT_TRUE(Request(0xFF8C0028, ht).ok);
  sim::Devices::get().unplug("usb-wlan");
  sim::Devices::get().replug("usb-wlan");
  EXPECT_EQ(Query(0xFF0C0028, 12).bytes, (Bytes{9, 0, 0, 0, 2, 0, 5, 33, 1, 1, 1, 9}));
}

}  // namespace
