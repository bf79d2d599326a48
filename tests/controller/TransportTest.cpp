// The driver transport against the machine's adapter driver: the set marker, the retry queue
// and its 500 ms thread timers, the adapter going away while sets wait, and a newer set
// superseding a waiting retry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "controller/CoreGlobals.h"
#include "sim/core/Clock.h"
#include "sim/devices/Devices.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr const char* kAdapterPath = "\\\\.\\{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}";
// Posted to the thread rather than to a window, with the address of a std::function in lParam.
// DispatchMessageA has no window to give such a message to, so the loop has to recognise it and
// make the call itself.
constexpr UINT kRunMessage = WM_APP + 0x300;

// A thread with a message loop, as the program's UI thread: the retry timers are thread
// timers of whichever thread called SetOid, and only its loop dispatches them. The test's own
// thread must not own a queue, so every transport call runs here.
class LoopThread {
 public:
  // The clock is entered here, before the thread exists, and left by the thread as its last step,
  // so the pair spans the thread's whole life.
  LoopThread() {
    sim::Clock::get().enter();
    // Started in the body, not in the initialiser list: thread_ is declared before id_, so an
    // earlier start could let the thread store its id and then have id_'s initialiser set it back
    // to 0.
    thread_ = std::thread([this] {
      plat::MarkThreadAsClockParticipant();
      MSG msg;
      // Peeking forces Windows to create this thread's message queue. It has to exist before the
      // id is published, since PostThreadMessageA fails for a thread without a queue.
      PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
      sim::Clock::get().change([&] { id_ = GetCurrentThreadId(); });
      // GetMessageA returns 0 for WM_QUIT and -1 on an error, and the comparison ends the loop on
      // both.
      while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        if (msg.message == kRunMessage) {
          (*reinterpret_cast<std::function<void()>*>(msg.lParam))();
          continue;
        }
        // For a WM_TIMER without a window this calls the timer's callback, which is how a waiting
        // retry gets to run.
        DispatchMessageA(&msg);
      }
      plat::ReleaseThreadQueue();
      sim::Clock::get().leave();
    });
    // Lets the new thread get as far as waiting in GetMessageA, so that its id is set before the
    // first Run needs it.
    sim::Clock::get().runUntilIdle();
  }
  // The quit message is posted by thread id because PostQuitMessage would reach only the calling
  // thread. The join must come before thread_ is destroyed, since destroying a joinable
  // std::thread terminates the process.
  ~LoopThread() {
    PostThreadMessageA(ThreadId(), WM_QUIT, 0, 0);
    sim::Clock::get().runUntilIdle();
    thread_.join();
  }

  // Runs fn on the loop's thread and returns once the machine is idle again.
  void Run(std::function<void()> fn) {
    // The message carries the address of this call's own parameter, so Run must not return before
    // the loop has finished with it. That wait also lets callers capture locals by reference and
    // read the results straight afterwards.
    PostThreadMessageA(ThreadId(), kRunMessage, 0, reinterpret_cast<LPARAM>(&fn));
    sim::Clock::get().runUntilIdle();
  }

  // Counts from inside the loop's thread, because the retry timers belong to that thread and not
  // to the test's.
  size_t ArmedTimers() {
    size_t count = 0;
    Run([&] { count = plat::ListTimers(NULL).size(); });
    return count;
  }

 private:
  DWORD ThreadId() {
    DWORD id = 0;
    // The id is read through the clock's change(), the same way the loop thread wrote it.
    sim::Clock::get().change([&] { id = id_; });
    return id;
  }

  std::thread thread_;
  DWORD id_ = 0;
};

// The default machine with the program's view of its adapter: the device path discovery
// would have found.
class Transport {
 public:
  Transport() : harness_(testsupport::DefaultScenario()) {
    strcpy(g_szDevicePath, kAdapterPath);
    // Drops whatever was logged while the harness came up, so the tests count only their own
    // requests.
    Log().clear();
  }
  sim::RequestLog& Log() { return sim::Drivers::get().log(); }
  std::shared_ptr<sim::AdapterDriver> Driver() { return sim::Drivers::get().adapter(); }
  // Tests pass the plain OID here and expect records that went out with kOidSetMarker, so this
  // relies on the log's lookup matching both forms.
  std::vector<sim::RequestRecord> SetsOf(ULONG oid) {
    std::vector<sim::RequestRecord> sets;
    for (const sim::RequestRecord& r : Log().entriesFor(oid)) {
      if (r.set) sets.push_back(r);
    }
    return sets;
  }
  void Advance(sim::Millis ms) { harness_.Advance(ms); }
  LoopThread& Loop() { return loop_; }

 private:
  ProgramHarness harness_;
  // Declared after harness_ and therefore destroyed first: the loop thread has ended before the
  // harness is taken down.
  LoopThread loop_;
};

// The retries argument counts the first attempt too: 3 means one send now and at most two later.
// The value is a parameter that is gone once this returns, so a later retry can only work from a
// copy held by the queue.
BOOL SetDword(ULONG oid, DWORD value, int retries = 3) {
  ULONG returned = 0;
  return SetOid(oid, &value, sizeof value, &returned, retries);
}

TEST(DriverTransport, ASetThatKeepsFailingIsSentThreeTimes500MsApartThenDropped) {
  RunInFreshProcess([] {
    Transport t;
    // The fault is set on the marked OID because that is the form in which the set reaches the
    // driver.
    t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 3, ERROR_GEN_FAILURE);
    const sim::Millis start = sim::Clock::get().tick();
    BOOL first = TRUE;
    t.Loop().Run([&] { first = SetDword(OID_VENDOR_OPERATION_MODE, 1); });
    EXPECT_FALSE(first) << "a queued set still reports its failure";
    ASSERT_EQ(g_arrSetInformation.GetSize(), 1);
    EXPECT_EQ(g_arrSetInformation[0].RetriesLeft, 2);
    EXPECT_EQ(g_arrSetInformation[0].Oid, 0xFF8C001Au);

    // The last attempt is due at 1000 ms, so 5000 ms leaves ample room for an unwanted fourth one
    // to show up in the log.
    t.Advance(5000);
    std::vector<sim::RequestRecord> sets = t.SetsOf(OID_VENDOR_OPERATION_MODE);
    ASSERT_EQ(sets.size(), 3u);
    for (size_t i = 0; i < sets.size(); ++i) {
      // Attempts 0, 1 and 2 are expected at 0, 500 and 1000 ms after the start.
      EXPECT_EQ(sets[i].tick - start, static_cast<sim::Millis>(500 * i)) << "attempt " << i;
      EXPECT_EQ(sets[i].oid, 0xFF8C001Au) << "a retry goes out as stored, marker and all";
      EXPECT_EQ(sets[i].lengthIn, 4u);
    }
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u) << "the entry's timer goes with it";
    EXPECT_EQ(t.Driver()->state().operatingMode, 0u) << "no attempt reached the adapter";
  });
}

TEST(DriverTransport, ARetryThatSucceedsEndsTheEntry) {
  RunInFreshProcess([] {
    Transport t;
    t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
    t.Loop().Run([&] { SetDword(OID_VENDOR_OPERATION_MODE, 1); });
    t.Advance(3000);
    EXPECT_EQ(t.SetsOf(OID_VENDOR_OPERATION_MODE).size(), 2u);
    EXPECT_EQ(t.Driver()->state().operatingMode, 1u) << "the retry carried the caller's data";
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
  });
}

TEST(DriverTransport, WithOneRetryOrLessAFailureIsNotQueued) {
  RunInFreshProcess([] {
    Transport t;
    // With 1 the only attempt is already spent when the failure is seen, and 0 still sends once.
    for (int retries : {1, 0}) {
      t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
      BOOL ok = TRUE;
      t.Loop().Run([&] { ok = SetDword(OID_VENDOR_OPERATION_MODE, 1, retries); });
      EXPECT_FALSE(ok);
      EXPECT_EQ(g_arrSetInformation.GetSize(), 0) << retries;
    }
    t.Advance(2000);
    // One send from each pass of the loop and no retry from either.
    EXPECT_EQ(t.SetsOf(OID_VENDOR_OPERATION_MODE).size(), 2u);
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
  });
}

TEST(DriverTransport, AnEmptySetIsQueuedWithoutDataAndRetriedEmpty) {
  RunInFreshProcess([] {
    Transport t;
    t.Driver()->faults().failNext(OID_802_11_DISASSOCIATE_CODE, 1, ERROR_GEN_FAILURE);
    t.Loop().Run([&] {
      // Starts at 99 so that the check for 0 proves SetOid wrote the count even though the set
      // failed.
      ULONG returned = 99;
      SetOid(OID_802_11_DISASSOCIATE_CODE, NULL, 0, &returned, 3);
      EXPECT_EQ(returned, 0u);
    });
    ASSERT_EQ(g_arrSetInformation.GetSize(), 1);
    EXPECT_EQ(g_arrSetInformation[0].Data, nullptr);
    EXPECT_EQ(g_arrSetInformation[0].Length, 0u);
    t.Advance(500);
    std::vector<sim::RequestRecord> sets = t.SetsOf(OID_802_11_DISASSOCIATE_CODE);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[1].lengthIn, 0u);
    EXPECT_EQ(sets[1].result, 0u);
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
  });
}

TEST(DriverTransport, UnpluggingWhileSetsWaitDropsTheWholeQueueAtTheNextRetry) {
  RunInFreshProcess([] {
    Transport t;
    t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
    t.Driver()->faults().failNext(OID_802_11_BSSID_CODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
    t.Loop().Run([&] {
      SetDword(OID_VENDOR_OPERATION_MODE, 1);
      BYTE bssid[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
      ULONG returned = 0;
      SetOid(OID_802_11_BSSID_CODE, bssid, sizeof bssid, &returned, 3);
    });
    ASSERT_EQ(g_arrSetInformation.GetSize(), 2);
    ASSERT_EQ(t.Loop().ArmedTimers(), 2u);
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    // Forgets the two failed first attempts, so the final check for an empty log covers only what
    // happens after the unplugging.
    t.Log().clear();

    t.Advance(500);
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0) << "the first retry that cannot open drops all";
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u) << "and kills every entry's timer";
    // Time enough for every remaining attempt of both sets, had an entry or a timer survived.
    t.Advance(2000);
    EXPECT_TRUE(t.Log().entries().empty()) << "nothing is sent to a missing device";
  });
}

TEST(DriverTransport, WithTheDeviceMissingNothingIsSentNorQueued) {
  RunInFreshProcess([] {
    Transport t;
    ASSERT_TRUE(sim::Devices::get().unplug("usb-wlan"));
    t.Loop().Run([&] {
      DWORD mode = 7;
      // Both variables start with values the calls would not produce by chance, so an untouched
      // output can be told from one reset to 0.
      ULONG returned = 77;
      EXPECT_FALSE(QueryOid(OID_VENDOR_OPERATION_MODE, &mode, sizeof mode, &returned));
      EXPECT_EQ(returned, 77u) << "the count is only reset once the device opened";
      EXPECT_EQ(mode, 7u);
      EXPECT_FALSE(SetDword(OID_VENDOR_OPERATION_MODE, 1));
    });
    // Three attempts were allowed, yet nothing waits: a set that could not open the device is not
    // queued, unlike one the driver refused.
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
    EXPECT_TRUE(t.Log().entries().empty());
  });
}

TEST(DriverTransport, ANewerSetOfTheSameOidSupersedesAWaitingRetry) {
  RunInFreshProcess([] {
    Transport t;
    t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
    t.Driver()->faults().failNext(OID_802_11_BSSID_CODE | kOidSetMarker, 1, ERROR_GEN_FAILURE);
    t.Loop().Run([&] {
      SetDword(OID_VENDOR_OPERATION_MODE, 1);
      BYTE bssid[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
      ULONG returned = 0;
      SetOid(OID_802_11_BSSID_CODE, bssid, sizeof bssid, &returned, 3);
      // The user's newer choice, given in the other form of the same OID, gets through.
      EXPECT_TRUE(SetDword(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 0));
    });
    ASSERT_EQ(g_arrSetInformation.GetSize(), 1) << "only the other OID's retry is left";
    EXPECT_EQ(g_arrSetInformation[0].Oid, OID_802_11_BSSID_CODE | kOidSetMarker);

    t.Advance(3000);
    // The refused set and the newer one make two. This count matters because mode 0, checked next,
    // is also the adapter's starting value and would not by itself show that the newer set
    // arrived.
    EXPECT_EQ(t.SetsOf(OID_VENDOR_OPERATION_MODE).size(), 2u) << "the old data is never resent";
    EXPECT_EQ(t.Driver()->state().operatingMode, 0u);
    EXPECT_EQ(t.SetsOf(OID_802_11_BSSID_CODE).size(), 2u) << "other OIDs still retry";
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
  });
}

TEST(DriverTransport, OfTwoFailedSetsOfAnOidOnlyTheNewerIsRetried) {
  RunInFreshProcess([] {
    Transport t;
    // Enough failures that, with both kept, the older data's last retry would land after the
    // newer data got through.
    t.Driver()->faults().failNext(OID_VENDOR_OPERATION_MODE | kOidSetMarker, 3, ERROR_GEN_FAILURE);
    t.Loop().Run([&] { SetDword(OID_VENDOR_OPERATION_MODE, 1); });
    t.Advance(100);
    t.Loop().Run([&] { SetDword(OID_VENDOR_OPERATION_MODE, 0); });
    EXPECT_EQ(g_arrSetInformation.GetSize(), 1);
    // The check above only reports a wrong count; this one stops the test before an empty queue is
    // indexed.
    ASSERT_GT(g_arrSetInformation.GetSize(), 0);
    EXPECT_EQ(*static_cast<DWORD*>(g_arrSetInformation[0].Data), 0u);

    // The sends are the old value at 0 ms, then the new one at 100, 600 and 1100 ms; the first
    // three fail and the fourth succeeds. Had both entries been kept, the old value would fail at
    // 500 ms, the new one succeed at 600 ms and the old one overwrite it at 1000 ms.
    t.Advance(3000);
    EXPECT_EQ(t.Driver()->state().operatingMode, 0u) << "the user's newer choice stands";
    EXPECT_EQ(t.SetsOf(OID_VENDOR_OPERATION_MODE).size(), 4u);
    EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
    EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
  });
}

// OIDs whose record names its own target: a register, a peer's block-ack session or direct
// link, a key index. Each case gives the record's length, one byte of its target and one byte of
// its value.
struct TargetCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  ULONG oid;
  ULONG length;
  // An offset from the start of the record, as is valueByte. The two must differ and lie below
  // length, since the test writes both bytes into one buffer of that size.
  ULONG targetByte;
  ULONG valueByte;
};

// An OID appears twice where its target is made of more than one field, so that a difference in
// either field alone is shown to keep two sets apart.
const TargetCase kTargetCases[] = {
    {"RegisterOffset", OID_VENDOR_REGISTER_ACCESS, 12, 4, 8},
    {"RegisterKind", OID_VENDOR_REGISTER_ACCESS, 12, 0, 8},
    {"AddBlockAckPeer", OID_VENDOR_BA_SESSIONS, 14, 6, 8},
    {"AddBlockAckTid", OID_VENDOR_BA_SESSIONS, 14, 7, 8},
    {"DeleteBlockAckSide", OID_VENDOR_DELBA, 14, 0, 12},
    {"DeleteBlockAckTid", OID_VENDOR_DELBA, 14, 7, 12},
    {"DirectLinkPeer", OID_VENDOR2_DLS_ENTRY_SET, 12, 9, 11},
    {"DefaultKeyIndex", OID_DOT11_CIPHER_DEFAULT_KEY_CODE, 276, 4, 22},
};

class SetTargetTest : public testing::TestWithParam<TargetCase> {
 protected:
  using Queued = std::vector<std::pair<BYTE, BYTE>>;  // target and value byte of each retry
  // Two sets of the case's OID that the driver refuses every time, target 1 with value 1, then
  // target `second` with value 2: the retries waiting after them, and the sets sent in all.
  static void ExpectTwoRefusedSets(BYTE second, const Queued& queued, size_t setsSent) {
    const TargetCase c = GetParam();
    RunInFreshProcess([&c, second, &queued, setsSent] {
      Transport t;
      // Six refusals cover the largest case, two records with three attempts each.
      t.Driver()->faults().failNext(c.oid | kOidSetMarker, 6, ERROR_GEN_FAILURE);
      t.Loop().Run([&] {
        BYTE value = 0;
        for (BYTE target : {BYTE{1}, second}) {
          // All other bytes stay zero, so the two records differ in nothing but the chosen target
          // and value bytes.
          std::vector<BYTE> record(c.length, 0);
          record[c.targetByte] = target;
          record[c.valueByte] = ++value;
          ULONG returned = 0;
          SetOid(c.oid, record.data(), c.length, &returned, 3);
        }
      });
      Queued waiting;
      // Read before time moves on, while the entries still stand in the order in which they were
      // queued.
      for (INT_PTR i = 0; i < g_arrSetInformation.GetSize(); ++i) {
        const BYTE* data = static_cast<const BYTE*>(g_arrSetInformation[i].Data);
        waiting.emplace_back(data[c.targetByte], data[c.valueByte]);
      }
      EXPECT_EQ(waiting, queued);
      t.Advance(3000);
      EXPECT_EQ(t.SetsOf(c.oid).size(), setsSent);
      EXPECT_EQ(g_arrSetInformation.GetSize(), 0);
      EXPECT_EQ(t.Loop().ArmedTimers(), 0u);
    });
  }
};

TEST_P(SetTargetTest, ASetOfAnotherTargetLeavesTheWaitingRetry) {
  // Both records are tried three times.
  ExpectTwoRefusedSets(2, {{1, 1}, {2, 2}}, 6);
}

// One send of the older record and three of the newer make four.
TEST_P(SetTargetTest, ANewerSetOfTheSameTargetSupersedesIt) {
  // The older record is never resent.
  ExpectTwoRefusedSets(1, {{1, 2}}, 4);
}

INSTANTIATE_TEST_SUITE_P(RecordsNamingTheirTarget, SetTargetTest, testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DriverTransport, ASingleValueOidIsSupersededWhateverItsData) {
  RunInFreshProcess([] {
    Transport t;
    // Byte 4 of a supported-rates record is a rate, not a target.
    t.Driver()->faults().failNext(OID_VENDOR2_SUPPORTED_RATES_SET | kOidSetMarker, 2, ERROR_GEN_FAILURE);
    t.Loop().Run([&] {
      for (BYTE b : {BYTE{1}, BYTE{2}}) {
        BYTE record[26] = {};
        record[4] = b;
        ULONG returned = 0;
        SetOid(OID_VENDOR2_SUPPORTED_RATES_SET, record, sizeof record, &returned, 3);
      }
    });
    // Byte 4 is where the RegisterOffset case keeps its target. If that comparison were applied to
    // this OID too, the two records would count as different targets and both would wait.
    ASSERT_EQ(g_arrSetInformation.GetSize(), 1);
    EXPECT_EQ(static_cast<const BYTE*>(g_arrSetInformation[0].Data)[4], 2);
  });
}

struct MarkerCase {
  ULONG given;
  ULONG sent;
};

// The expected values are written out as literals, not computed with kOidSetMarker, so a wrong
// marker constant would be noticed. The third case is given with the marker already on and must
// come out unchanged, which adding or toggling the bits would not achieve.
TEST(DriverTransport, EverySetLeavesWithTheSetMarkerAndQueriesWithout) {
  const MarkerCase cases[] = {
      {OID_802_11_BSSID_CODE, 0xFF810101},
      {OID_VENDOR_COUNTRY_REGION, 0xFF8C0003},
      {0xFF8C0003, 0xFF8C0003},
      {OID_VENDOR2_APSD_FLAGS, 0xFFF1012A},
      {OID_VENDOR2_SUPPORTED_RATES_SET, 0xFFF10127},
  };
  RunInFreshProcess([&cases] {
    Transport t;
    for (const MarkerCase& c : cases) {
      t.Log().clear();
      t.Loop().Run([&] {
        BYTE data[32] = {};
        ULONG returned = 0;
        // A single attempt, so a refused set leaves no retry behind to appear in the next case's
        // log.
        SetOid(c.given, data, sizeof data, &returned, 1);
      });
      std::vector<sim::RequestRecord> sent = t.Log().entries();
      ASSERT_EQ(sent.size(), 1u) << std::hex << c.given;
      EXPECT_EQ(sent[0].oid, c.sent) << std::hex << c.given;
      EXPECT_TRUE(sent[0].set);
    }
    t.Log().clear();
    t.Loop().Run([&] {
      DWORD word = 0;
      ULONG returned = 0;
      EXPECT_TRUE(QueryOid(OID_VENDOR_COUNTRY_REGION, &word, sizeof word, &returned));
      EXPECT_EQ(returned, 4u);
    });
    ASSERT_EQ(t.Log().entries().size(), 1u);
    EXPECT_EQ(t.Log().entries()[0].oid, OID_VENDOR_COUNTRY_REGION);
    EXPECT_FALSE(t.Log().entries()[0].set);
  });
}

TEST(DriverTransport, OnXpX64TheDataStillReachesTheDriver) {
  RunInFreshProcess([] {
    Transport t;
    g_nOsVersionCode = 10;
    BOOL ok = FALSE;
    t.Loop().Run([&] { ok = SetDword(OID_VENDOR_OPERATION_MODE, 1); });
    EXPECT_TRUE(ok);
    // The return value alone would not show that the buffer arrived intact, so the adapter's own
    // state is checked as well.
    EXPECT_EQ(t.Driver()->state().operatingMode, 1u);
  });
}

}  // namespace
