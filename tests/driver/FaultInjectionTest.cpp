// Failures arranged by a test, and the request log the driver keeps.
#include <gtest/gtest.h>

#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;
using testnet::Request;
using testnet::U32;
using Bytes = std::vector<std::uint8_t>;

// Arranges failures through the adapter's fault settings and checks what a caller then sees, and
// also what the request log records. The tests reach the driver from two sides: directly through
// the adapter pointer to arrange a fault, and through Request and Query as a program would.
class FaultInjectionTest : public ::testing::Test {
 protected:
  testnet::NetMachine machine;
  // Must stay below the machine: members are initialised in order, and the adapter exists only
  // once the machine is built.
  std::shared_ptr<sim::AdapterDriver> adapter = sim::Drivers::get().adapter();
};

TEST_F(FaultInjectionTest, FailNextFailsExactlyThatMany) {
  ASSERT_TRUE(adapter);
  adapter->faults().failNext(0xFF0C0002, 2, ERROR_GEN_FAILURE);
  EXPECT_TRUE(Query(0xFF0C0003, 4).ok);  // other OIDs are not touched
  testnet::Reply first = Request(0xFF0C0002, Bytes(4, 0xEE));
  EXPECT_EQ(first.error, static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_EQ(first.returned, 0u);
  // The buffer still holds its fill, so a failed query writes nothing into it.
  EXPECT_EQ(first.bytes, Bytes(4, 0xEE));
  // The query form covers the OID's sets too; a failed set changes nothing.
  EXPECT_EQ(Request(0xFF8C0002, U32(4)).error, static_cast<DWORD>(ERROR_GEN_FAILURE));
  testnet::Reply third = Query(0xFF0C0002, 4);
  ASSERT_TRUE(third.ok);
  // The failed set of 4 was the second and last arranged failure, so the mode is still 9.
  EXPECT_EQ(third.bytes, U32(9));
}

TEST_F(FaultInjectionTest, SetFormFailsOnlySets) {
  adapter->faults().failNext(0xFF8C0002, 1, ERROR_NOT_READY);
  // This query passes and does not use up the one arranged failure, which the next set gets.
  EXPECT_TRUE(Query(0xFF0C0002, 4).ok);
  EXPECT_EQ(Request(0xFF8C0002, U32(4)).error, static_cast<DWORD>(ERROR_NOT_READY));
  EXPECT_TRUE(Request(0xFF8C0002, U32(4)).ok);
}

TEST_F(FaultInjectionTest, ShortNextReturnsOnlyTheFirstBytes) {
  // Cuts one answer of six bytes to three. The call still succeeds, so only the returned count
  // tells the caller, and the rest of the buffer keeps its fill.
  adapter->faults().shortNext(0x01010102, 3);
  testnet::Reply r = Request(0x01010102, Bytes(6, 0xEE));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.returned, 3u);
  EXPECT_EQ(r.bytes, (Bytes{0x00, 0x0E, 0x2F, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(Query(0x01010102, 6).returned, 6u);
}

TEST_F(FaultInjectionTest, DeviceGoneFailsEverythingWhileStillListed) {
  adapter->faults().setDeviceGone(true);
  // A standard query, a vendor query and a vendor set all fail alike.
  for (ULONG oid : {0x00010110u, 0xFF0C0002u, 0xFF8C0002u}) {
    EXPECT_EQ(Query(oid, 4).error, static_cast<DWORD>(ERROR_DEVICE_NOT_CONNECTED));
  }
  EXPECT_TRUE(sim::Devices::get().find("usb-wlan")->present);
  // Pulled and plugged in again, the hardware is back.
  sim::Devices::get().unplug("usb-wlan");
  sim::Devices::get().replug("usb-wlan");
  EXPECT_TRUE(Query(0xFF0C0002, 4).ok);
}

TEST_F(FaultInjectionTest, RequestLogHasEveryRequestWithItsVirtualTime) {
  sim::RequestLog& log = sim::Drivers::get().log();
  log.clear();
  sim::Clock& clock = sim::Clock::get();
  // Log times are compared relative to this tick, so the clock need not start at 0.
  sim::Millis start = clock.tick();
  Query(0xFF0C0002, 4);
  clock.advance(500);
  Request(0xFF8C0002, U32(5));
  clock.advance(1500);
  // Two bytes are too few for the four-byte record. The failed request is logged all the same,
  // with 0 bytes returned.
  Request(0xFF0C0002, Bytes(2, 0));
  Query(0x01010102, 6);
  Query(0x01010102, 6);

  std::vector<sim::RequestRecord> entries = log.entries();
  ASSERT_EQ(entries.size(), 5u);
  struct Expected {
    sim::Millis at;
    ULONG oid;
    bool set;
    std::uint32_t lengthIn, returned, result;
  } expected[] = {
      {0, 0xFF0C0002, false, 4, 4, 0},
      {500, 0xFF8C0002, true, 4, 4, 0},
      {2000, 0xFF0C0002, false, 2, 0, ERROR_INSUFFICIENT_BUFFER},
      {2000, 0x01010102, false, 6, 6, 0},
      {2000, 0x01010102, false, 6, 6, 0},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].tick, start + expected[i].at);
    EXPECT_EQ(entries[i].device, "usb-wlan");
    EXPECT_EQ(entries[i].oid, expected[i].oid);
    EXPECT_EQ(entries[i].set, expected[i].set);
    EXPECT_EQ(entries[i].lengthIn, expected[i].lengthIn);
    EXPECT_EQ(entries[i].bytesReturned, expected[i].returned);
    EXPECT_EQ(entries[i].result, expected[i].result);
  }
  // Asking by the query form also finds the set: two queries and one set make 3.
  EXPECT_EQ(log.entriesFor(0xFF0C0002).size(), 3u);
}

TEST_F(FaultInjectionTest, RequestsOnABrokenHandleNeverReachTheDriver) {
  HANDLE h = plat::OpenDevice(testnet::kAdapterPath, 0);
  // Cleared after the open and before the unplug, so an entry found later could only come from the
  // request on the broken handle.
  sim::Drivers::get().log().clear();
  sim::Devices::get().unplug("usb-wlan");
  ULONG oid = 0xFF0C0002;
  BYTE out[4];
  DWORD returned = 0;
  EXPECT_FALSE(DeviceIoControl(h, IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, 4, out, 4, &returned, nullptr));
  EXPECT_TRUE(sim::Drivers::get().log().entries().empty());
  EXPECT_EQ(sim::Drivers::get().adapter(), nullptr);
  CloseHandle(h);
}

}  // namespace
