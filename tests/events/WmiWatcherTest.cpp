// The driver's WMI events: what a sink posts for each event and active configuration, the
// subscriptions through COM onto the machine's provider, and the silence after cancelling.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "events/CMySink.h"
#include "events/CWmiEventWatcher.h"
#include "sim/core/Clock.h"
#include "sim/wmi/WmiProvider.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/user/UiThread.h"

namespace {

// The window procedure runs on the thread that created the window, while the test body reads the
// list from its own thread. Both sides therefore go through this mutex.
std::mutex g_seenMutex;
std::vector<UINT> g_seen;

// Only messages from WM_APP upwards are kept, so window creation and other system traffic never
// shows up in the expected lists. Everything still goes on to DefWindowProcA; without its answer
// to WM_NCCREATE the window could not be created.
LRESULT CALLBACK RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP) {
    std::lock_guard lock(g_seenMutex);
    g_seen.push_back(message);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The list is emptied under the same lock that reads it, so each call returns just the messages
// since the previous call. SetUp uses this to throw away what an earlier test left behind.
std::vector<UINT> TakeSeen() {
  std::lock_guard lock(g_seenMutex);
  return std::exchange(g_seen, {});
}

// An event object that names its class, or fails to.
class FakeEvent : public IWbemClassObject {
 public:
  // The pointer is kept, not the text, so the name must outlive the object; the tests pass string
  // literals. With nullptr every Get fails.
  explicit FakeEvent(const wchar_t* className) : className_(className) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  // The counts are constants because these objects live on a test's stack and must not be freed
  // through COM.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Answers only for `__CLASS`. The string is freshly allocated for each call and belongs to the
  // caller, who frees it with the VARIANT. A null value pointer is accepted and simply gets no
  // data.
  HRESULT STDMETHODCALLTYPE Get(LPCWSTR name, long, VARIANT* value, CIMTYPE*, long*) override {
    if (className_ == nullptr || std::wstring(name) != L"__CLASS") return WBEM_E_NOT_FOUND;
    if (value) {
      VariantInit(value);
      value->vt = VT_BSTR;
      value->bstrVal = SysAllocString(className_);
    }
    return WBEM_S_NO_ERROR;
  }

 private:
  const wchar_t* className_;
};

class WmiFixture : public ::testing::Test {
 protected:
  // Puts the process-wide state (clock, provider, COM, recorded messages) back to a known start
  // before the UI thread exists. The window is created on that thread because a window's messages
  // are handled by the thread that made it.
  void SetUp() override {
    sim::Clock::get().setVirtual();
    sim::WmiProvider::get().reset();
    sim::WmiProvider::get().setServiceEnabled(true);
    plat::ResetComProcessState();
    TakeSeen();
    ui_ = std::make_unique<usertest::UiThread>();
    ui_->run([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = RecorderProc;
      wc.lpszClassName = "WmiRecorder";
      // The result is not checked: TearDown leaves the class registered, so a later test in the
      // same process may find it already there.
      RegisterClassA(&wc);
      window_ = CreateWindowExA(0, "WmiRecorder", "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    });
    // Checked out here because an ASSERT inside the lambda would only leave the lambda, and the
    // test would go on without a window.
    ASSERT_NE(window_, nullptr);
  }
  // The window must go before its thread does, and on that thread, since DestroyWindow works only
  // for the thread that created the window. The globals are cleared as well, so that the next test
  // starts without an active configuration.
  void TearDown() override {
    SetActiveConfig(nullptr);
    g_b8021xEnabled = FALSE;
    ui_->run([this] { DestroyWindow(window_); });
    ui_.reset();
    sim::WmiProvider::get().reset();
    sim::Clock::get().setReal();
  }
  // First the virtual clock runs until nothing is pending, then an empty task makes a round trip
  // through the UI thread. Messages posted to the window before it should have been handled by the
  // time the caller reads the list.
  void Idle() {
    sim::Clock::get().runUntilIdle();
    ui_->run([] {});
  }
  // The global owns a heap copy, so the caller's configuration may be a local that ends right
  // after the call. The old copy is deleted and replaced under one lock, which keeps a reader
  // holding that lock from seeing a freed pointer. Passing nullptr leaves no active configuration.
  static void SetActiveConfig(const StationConfig* config) {
    std::lock_guard lock(g_ActiveConfigLock);
    delete g_pActiveStationConfig;
    g_pActiveStationConfig = config ? new StationConfig(*config) : nullptr;
  }

  std::unique_ptr<usertest::UiThread> ui_;
  HWND window_ = NULL;
};

// One row of the table: the state the sink looks at when a media connect arrives, and whether the
// window is to hear of it. Without an active configuration the columns from infrastructure to ccx
// are not used.
struct MediaCase {
  const char* name;
  bool active;  // a configuration is active
  BOOL oneX;    // g_b8021xEnabled
  ULONG infrastructure;
  ULONG authMode;
  ULONG use8021x;
  BYTE leap;
  ULONG ccx;
  bool posted;
};
void PrintTo(const MediaCase& c, std::ostream* os) { *os << c.name; }

class MediaConnect : public WmiFixture, public ::testing::WithParamInterface<MediaCase> {};

// Builds the row's configuration, hands the sink a single media connect event and compares the
// whole list of messages, so an extra message fails the test as much as a missing one. Indicate
// returns 0 whether or not it posts.
TEST_P(MediaConnect, IsPostedUnlessAnAuthenticationFollowsIt) {
  const MediaCase c = GetParam();
  if (c.active) {
    // Zeroed first, so fields the table does not mention have the same value in every row.
    StationConfig config{};
    config.InfrastructureMode = c.infrastructure;
    config.AuthMode = c.authMode;
    config.Use8021X = c.use8021x;
    config.LeapEnabled = c.leap;
    config.Ccx2Control = c.ccx;
    SetActiveConfig(&config);
  }
  g_b8021xEnabled = c.oneX;
  CMySink sink;
  sink.SetNotifyWindow(window_);
  FakeEvent event(L"MSNdis_StatusMediaConnect");
  IWbemClassObject* objects[] = {&event};
  EXPECT_EQ(sink.Indicate(1, objects), 0);
  Idle();
  const std::vector<UINT> expected =
      c.posted ? std::vector<UINT>{WMU_MEDIA_CONNECT_EVENT} : std::vector<UINT>{};
  EXPECT_EQ(TakeSeen(), expected);
}

// Neighbouring rows differ in what decides the outcome. Wpa2PskWithOneX is silent, but the same
// mode posts once g_b8021xEnabled is FALSE or the infrastructure value is 0. CcxBitZero is silent
// even with g_b8021xEnabled FALSE, while 0x6, which has bits 1 and 2 set but not bit 0, posts.
INSTANTIATE_TEST_SUITE_P(
    Table, MediaConnect,
    ::testing::Values(
        MediaCase{"NoActiveConfiguration", false, TRUE, 1, 0, 0, 0, 0, true},
        MediaCase{"Wpa2PskWithOneX", true, TRUE, 1, kAuthWpa2Psk, 0, 0, 0, false},
        MediaCase{"WpaWithOneX", true, TRUE, 1, kAuthWpa, 0, 0, 0, false},
        MediaCase{"Wpa2PskWithoutOneXSupport", true, FALSE, 1, kAuthWpa2Psk, 0, 0, 0, true},
        MediaCase{"Wpa2PskAdhoc", true, TRUE, 0, kAuthWpa2Psk, 0, 0, 0, true},
        MediaCase{"OpenWith8021X", true, TRUE, 1, kAuthOpen, 1, 0, 0, false},
        MediaCase{"SharedWithout8021X", true, TRUE, 1, kAuthShared, 0, 0, 0, true},
        MediaCase{"OpenLeap", true, TRUE, 1, kAuthOpen, 0, 1, 0, false},
        MediaCase{"CcxBitZero", true, FALSE, 1, kAuthOpen, 0, 0, 0x1, false},
        MediaCase{"CcxOtherBits", true, FALSE, 1, kAuthOpen, 0, 0, 0x6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Five objects give two messages. The first posts, the disconnect class is skipped, the media
// connect posts, and the unnamed object ends the walk, so the second wlan event at the end is
// never reached. The return value is still 0.
TEST_F(WmiFixture, OneIndicatePostsOneMessagePerEventAndStopsAtAnUnnamedObject) {
  CMySink sink;
  sink.SetNotifyWindow(window_);
  FakeEvent wlan(L"QsWLANMessageEvent");
  FakeEvent media(L"MSNdis_StatusMediaConnect");
  FakeEvent other(L"MSNdis_StatusMediaDisconnect");
  FakeEvent unnamed(nullptr);
  IWbemClassObject* objects[] = {&wlan, &other, &media, &unnamed, &wlan};
  EXPECT_EQ(sink.Indicate(5, objects), 0);
  Idle();
  EXPECT_EQ(TakeSeen(), (std::vector<UINT>{WMU_VENDOR_WLAN_EVENT, WMU_MEDIA_CONNECT_EVENT}));
}

TEST_F(WmiFixture, TheSinkAnswersItsInterfacesAndNeverFreesItself) {
  auto sink = std::make_unique<CMySink>();
  void* out = nullptr;
  EXPECT_EQ(sink->QueryInterface(IID_IWbemObjectSink, &out), S_OK);
  EXPECT_EQ(out, static_cast<IWbemObjectSink*>(sink.get()));
  EXPECT_EQ(sink->QueryInterface(IID_IUnknown, &out), S_OK);
  EXPECT_EQ(sink->QueryInterface(IID_IWbemServices, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // Two successful queries and a count of 3 mean that the sink began at 1. The refused query added
  // nothing and set the out pointer to null.
  EXPECT_EQ(sink->GetRefCount(), 3);
  EXPECT_EQ(sink->Release(), 2u);
  EXPECT_EQ(sink->Release(), 1u);
  EXPECT_EQ(sink->Release(), 0u);  // still here: its owner deletes it
  // Calling a method after the count has reached 0 shows that the object is still alive; the
  // unique_ptr frees it at the end of the test.
  EXPECT_EQ(sink->SetStatus(WBEM_STATUS_COMPLETE, S_OK, nullptr, nullptr), 0);
}

TEST_F(WmiFixture, TheWatcherDeliversTheProvidersEventsUntilItIsUnregistered) {
  auto watcher = std::make_unique<CWmiEventWatcher>();
  BOOL registered = FALSE;
  // Register, Unregister and the destruction all run on the UI thread, which keeps the watcher's
  // COM work on one thread.
  ui_->run([&] {
    watcher->SetNotifyWindow(window_);
    watcher->SetEventClassNames("MSNdis_StatusMediaConnect", "QsWLANMessageEvent");
    registered = watcher->Register();
  });
  ASSERT_TRUE(registered);
  EXPECT_TRUE(watcher->IsFirstQueryStarted());
  EXPECT_TRUE(watcher->IsSecondQueryStarted());
  sim::WmiProvider& provider = sim::WmiProvider::get();
  EXPECT_EQ(provider.subscriberCount("QsWLANMessageEvent"), 1u);
  EXPECT_EQ(provider.subscriberCount("MSNdis_StatusMediaConnect"), 1u);

  provider.driverEventWordChanged("adapter", 0, 1);
  provider.mediaStateChanged("adapter", true);
  provider.mediaStateChanged("adapter", false);  // a class nobody asked for
  Idle();
  EXPECT_EQ(TakeSeen(), (std::vector<UINT>{WMU_VENDOR_WLAN_EVENT, WMU_MEDIA_CONNECT_EVENT}));

  // After Unregister the provider has no subscriber left and nothing reaches the window.
  // (A delivery already under way when cancelling is waited out: see the COM layer's tests.)
  ui_->run([&] { watcher->Unregister(); });
  EXPECT_EQ(provider.subscriberCount("QsWLANMessageEvent"), 0u);
  EXPECT_EQ(provider.subscriberCount("MSNdis_StatusMediaConnect"), 0u);
  // The same two calls that produced messages above are repeated, so the empty list comes from the
  // cancelled subscriptions and not from events that would have been ignored anyway.
  provider.driverEventWordChanged("adapter", 0, 1);
  provider.mediaStateChanged("adapter", true);
  Idle();
  EXPECT_EQ(TakeSeen(), std::vector<UINT>{});
  ui_->run([&] { watcher.reset(); });  // a second Unregister finds nothing to do
}

// No SetNotifyWindow call is made here. Register still returns TRUE, so callers that need to know
// whether events will arrive have to ask the two query flags.
TEST_F(WmiFixture, WithoutAWindowNoQueryIsIssuedAndThatIsNoFailure) {
  CWmiEventWatcher watcher;
  watcher.SetEventClassNames("MSNdis_StatusMediaConnect", "QsWLANMessageEvent");
  EXPECT_TRUE(watcher.Register());
  EXPECT_FALSE(watcher.IsFirstQueryStarted());
  EXPECT_FALSE(watcher.IsSecondQueryStarted());
  EXPECT_EQ(sim::WmiProvider::get().subscriberCount("QsWLANMessageEvent"), 0u);
}

// Here the window is set, so Register does try the service and reports the failure. SetUp had
// enabled the service, and TearDown resets the provider for the next test.
TEST_F(WmiFixture, AnUnreachableServiceFailsTheRegistration) {
  sim::WmiProvider::get().setServiceEnabled(false);
  CWmiEventWatcher watcher;
  watcher.SetNotifyWindow(window_);
  EXPECT_FALSE(watcher.Register());
  EXPECT_FALSE(watcher.IsFirstQueryStarted());
}

// The program's start-up trace shows how far the subscription went.
struct TraceCase {
  const char* name;
  bool serviceUp;
  // Also decides whether the ExecuteQuery line and the provider's subscriber are expected.
  bool connected;  // "End to ConnectServer" is written
};
void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }

class WmiTrace : public ::testing::TestWithParam<TraceCase> {};

// Each case starts the whole program in its own process, because COM start-up is process-wide:
// CoInitializeSecurity, for one, can succeed only once per process.
TEST_P(WmiTrace, TellsHowFarTheSubscriptionCame) {
  const TraceCase c = GetParam();
  testsupport::RunInFreshProcess([c] {
    testsupport::ProgramHarness h(testsupport::DefaultScenario());
    // The ini file and the provider's state are set before Start, since the trace checked below is
    // written during start-up.
    h.WriteFile(testsupport::ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    sim::WmiProvider::get().setServiceEnabled(c.serviceUp);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    std::optional<std::string> trace = h.ReadFile("C:\\Skylet_test.txt");
    ASSERT_TRUE(trace.has_value());
    // One unbroken string, so these steps must appear in exactly this order with no other line
    // between them. Both cases get as far as starting ConnectServer.
    EXPECT_NE(trace->find("Start to coinitializeEx\nEnd to coinitializeEx\nStart to "
                          "Coinitializesecurity\nEnd to Coinitializesecurity\nStart to "
                          "CoCreateInstance\nEnd to CoCreateInstance\nStart to ConnectServer\n"),
              std::string::npos);
    EXPECT_EQ(trace->find("End to ConnectServer\n") != std::string::npos, c.connected);
    EXPECT_EQ(trace->find("End to ExecuteQuery\n") != std::string::npos, c.connected);
    // Expected in both cases: a failed connection does not keep start-up from finishing the
    // registration step, and the program is running either way.
    EXPECT_NE(trace->find("End to register event\nEnd to IniWMIMsgEvent\n"), std::string::npos);
    EXPECT_EQ(sim::WmiProvider::get().subscriberCount("QsWLANMessageEvent"), c.connected ? 1u : 0u);
    h.Stop();
    EXPECT_EQ(sim::WmiProvider::get().subscriberCount("QsWLANMessageEvent"), 0u)
        << "the controller cancels at its end";
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, WmiTrace,
                         ::testing::Values(TraceCase{"ServiceRunning", true, true},
                                           TraceCase{"ServiceUnreachable", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
