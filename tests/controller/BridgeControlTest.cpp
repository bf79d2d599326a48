// The bridging driver's control object against the machine's bridge device: the open with and
// without delete-on-close, the version query, and the setting that only version 2 takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "driver/CBridgeControl.h"
#include "platform/deviceio/Overlapped.h"
#include "sim/driver/BridgeDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Runs the bridge control object against a simulated bridge device, then the device itself through
// plain Win32 calls. Each case opens the device, asks its version, tries the setting and compares
// the results with the requests the device logged. SetBridging asks for the version again before
// it sets anything, so a successful open always leaves two version queries in the log. Each test
// body runs in a fresh process, since the driver's log and setting are reached through one shared
// object.
struct BridgeCase {
  const char* name;
  nlohmann::json bridge;  // the scenario's "bridge"; null: none installed
  bool opens;
  DWORD version;
  bool sets;
};

class BridgeControl : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(BridgeControl, AsksTheVersionAndSetsOnlyVersionTwo) {
  const BridgeCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // For a null bridge the key is left out altogether, which is how a machine without the device
    // is described.
    if (!c.bridge.is_null()) scenario["bridge"] = c.bridge;
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());

    CBridgeControl bridge;
    ASSERT_EQ(static_cast<bool>(bridge.Open("PontBridge")), c.opens);
    EXPECT_EQ(bridge.QueryVersion(), c.version);
    testing::internal::CaptureStdout();
    EXPECT_EQ(static_cast<bool>(bridge.SetBridging(0x11)), c.sets);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, c.sets ? "\nThis version support bridging.\n" : "");

    std::vector<DWORD> codes;
    for (const sim::BridgeRequest& r : sim::BridgeDriver::get().log()) codes.push_back(r.code);
    // Version 2 logs query, query, set; version 1 logs the two queries only; with no device
    // nothing reaches the log.
    std::vector<DWORD> expected;
    if (c.opens) expected = {CBridgeControl::kIoctlQueryVersion, CBridgeControl::kIoctlQueryVersion};
    if (c.sets) expected.push_back(CBridgeControl::kIoctlSetBridging);
    EXPECT_EQ(codes, expected);
    if (c.opens) {
      EXPECT_EQ(sim::BridgeDriver::get().log().front().input, 0xFFFFFFFFu) << "the query starts from -1";
    }
    // A refused setting must leave the device at 0, so this catches a request that went out
    // although SetBridging returned false.
    EXPECT_EQ(sim::BridgeDriver::get().setting(), c.sets ? 0x11u : 0u);
    bridge.Close();
    EXPECT_FALSE(bridge.IsOpen());
    // After Close the object answers as if it had never been opened, with kNoVersion and not the
    // version it read earlier.
    EXPECT_EQ(bridge.QueryVersion(), CBridgeControl::kNoVersion);
    h.Stop();
  });
}

// The lower-case device name is still found by Open("PontBridge"), because names are matched
// without regard to case. That case also turns delete-on-close off, and the open must succeed all
// the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeControl,
    ::testing::Values(
        BridgeCase{"VersionTwo", {{"name", "PontBridge"}, {"version", 2}}, true, 2, true},
        BridgeCase{"VersionOneIsNotSet", {{"name", "PontBridge"}, {"version", 1}}, true, 1, false},
        BridgeCase{"WithoutDeleteOnCloseOpensPlainOverlapped",
                   {{"name", "pontbridge"}, {"version", 2}, {"deleteOnClose", false}}, true, 2, true},
        BridgeCase{"NoBridgeInstalled", nullptr, false, CBridgeControl::kNoVersion, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BridgeDevice, AnOverlappedHandleTakesNoPlainRequest) {
  RunInFreshProcess([] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    scenario["bridge"] = {{"name", "PontBridge"}, {"version", 2}};
    ProgramHarness h(scenario);
    h.Start("-s");
    HANDLE device = CreateFileA("\\\\.\\PontBridge", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, NULL);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    DWORD value = 0, returned = 0;
    // A handle opened with FILE_FLAG_OVERLAPPED needs an OVERLAPPED structure for each request;
    // passing NULL is refused here before any version is returned.
    EXPECT_FALSE(DeviceIoControl(device, CBridgeControl::kIoctlQueryVersion, &value, 4, &value, 4, &returned, NULL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    OVERLAPPED overlapped = {};
    // Manual reset and not signalled at first: the wait inside GetOverlappedResult does not
    // consume the signal, so the zero-timeout wait below can still see it.
    overlapped.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    // An unknown code fails at once with its own error, not with ERROR_IO_PENDING, yet the request
    // must still complete and signal its event.
    EXPECT_FALSE(DeviceIoControl(device, 0x80000008u, &value, 4, &value, 4, &returned, &overlapped));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    EXPECT_FALSE(GetOverlappedResult(device, &overlapped, &returned, TRUE));
    EXPECT_EQ(WaitForSingleObject(overlapped.hEvent, 0), WAIT_OBJECT_0) << "the event tells the request is done";
    CloseHandle(overlapped.hEvent);
    CloseHandle(device);
    h.Stop();
  });
}

}  // namespace
