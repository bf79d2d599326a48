/*
 * Exercises the WMI event path from a connected namespace to a sink: which namespaces and queries
 * are accepted, what an event object answers, and how cancelling ends delivery. Raising an event
 * only queues it; the sink is called on another thread once the test runs the clock with
 * runUntilIdle. A subscription holds one reference on its sink, so the tests read the sink's count
 * to see whether it is still held. The sinks live on the stack, so each accepted query has to be
 * ended, by CancelAsyncCall or by releasing the services, before its sink goes out of scope.
 */
#include <ostream>
#include <string>
#include <vector>

#include "TestSink.h"
#include "WmiFixture.h"
#include "tests/support/CaseName.h"

namespace {

// The narrow names go to the provider when raising and the wide queries to the services when
// subscribing. Each pair must name the same class, or a test would wait for events that never
// match.
constexpr const char* kMedia = "MSNdis_StatusMediaConnect";
constexpr const char* kWlan = "QsWLANMessageEvent";
constexpr const wchar_t* kMediaQuery = L"SELECT * FROM MSNdis_StatusMediaConnect";
constexpr const wchar_t* kWlanQuery = L"SELECT * FROM QsWLANMessageEvent";

// The program's sequence up to a connected namespace, on the test's thread.
class WbemTest : public WmiFixture {
 protected:
  // The order is fixed: the locator cannot be created before the thread is in COM, and the
  // services come from the locator. A failed assertion ends the set-up early and leaves the later
  // pointers null.
  void SetUp() override {
    WmiFixture::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator)),
              S_OK);
    BSTR ns = SysAllocString(L"ROOT\\WMI");
    ASSERT_EQ(locator->ConnectServer(ns, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services),
              WBEM_S_NO_ERROR);
    SysFreeString(ns);
  }
  // Undoes the set-up in reverse, with the COM objects released before the thread leaves COM. The
  // null checks cover a set-up that stopped halfway and the test that releases the services
  // itself.
  void TearDown() override {
    if (services) services->Release();
    if (locator) locator->Release();
    CoUninitialize();
    WmiFixture::TearDown();
  }

  HRESULT subscribe(TestSink& sink, const wchar_t* query) {
    return services->ExecNotificationQueryAsync(L"WQL", query, 0, nullptr, &sink);
  }
  // A failed assertion in here returns only from this helper; the calling test is marked as failed
  // but goes on. True is also expected for a class nobody has subscribed to.
  static void raise(const char* cls, const char* instance) {
    ASSERT_TRUE(sim::WmiProvider::get().raise(cls, {{"InstanceName", std::string(instance)}}));
  }

  IWbemLocator* locator = nullptr;
  IWbemServices* services = nullptr;
};

struct NamespaceCase {
  const wchar_t* path;
  const wchar_t* user;
  HRESULT expected;
};

void PrintTo(const NamespaceCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.path) << (c.user ? " with user" : "");
}

class ConnectServerTable : public WbemTest, public ::testing::WithParamInterface<NamespaceCase> {};

TEST_P(ConnectServerTable, OnlyTheLocalWmiNamespaceExists) {
  const NamespaceCase& c = GetParam();
  // Starts non-null so that a refused connection has to clear it to pass.
  IWbemServices* other = reinterpret_cast<IWbemServices*>(1);
  HRESULT hr = locator->ConnectServer(c.path, c.user, nullptr, nullptr, 0, nullptr, nullptr, &other);
  EXPECT_EQ(hr, c.expected);
  if (SUCCEEDED(hr)) {
    ASSERT_NE(other, nullptr);
    // Each connection is an object of its own: releasing it gives 0 although the fixture's
    // services are still open.
    EXPECT_EQ(other->Release(), 0u);
  } else if (c.path) {
    // Whether the output is cleared is checked only when a path was given; for the null path just
    // the result counts.
    EXPECT_EQ(other, nullptr);
  }
}

// Accepted paths may differ in case, use either slash, and name the local machine as a dot or
// LOCALHOST. A trailing separator or a parent namespace is not forgiven. An empty user counts as
// none, while a named one is refused because a local connection takes no credentials.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectServerTable,
    ::testing::Values(NamespaceCase{L"ROOT\\WMI", nullptr, WBEM_S_NO_ERROR},
                      NamespaceCase{L"root\\wmi", nullptr, WBEM_S_NO_ERROR},
                      NamespaceCase{L"\\\\.\\Root\\Wmi", nullptr, WBEM_S_NO_ERROR},
                      NamespaceCase{L"//./root/wmi", nullptr, WBEM_S_NO_ERROR},
                      NamespaceCase{L"\\\\LOCALHOST\\ROOT\\WMI", nullptr, WBEM_S_NO_ERROR},
                      NamespaceCase{L"ROOT\\WMI", L"", WBEM_S_NO_ERROR},
                      NamespaceCase{L"ROOT\\CIMV2", nullptr, WBEM_E_INVALID_NAMESPACE},
                      NamespaceCase{L"ROOT", nullptr, WBEM_E_INVALID_NAMESPACE},
                      NamespaceCase{L"ROOT\\WMI\\", nullptr, WBEM_E_INVALID_NAMESPACE},
                      NamespaceCase{L"", nullptr, WBEM_E_INVALID_NAMESPACE},
                      NamespaceCase{L"\\\\server\\ROOT\\WMI", nullptr, HRESULT_FROM_WIN32(1722L)},
                      NamespaceCase{L"ROOT\\WMI", L"admin", WBEM_E_LOCAL_CREDENTIALS},
                      NamespaceCase{nullptr, nullptr, WBEM_E_INVALID_PARAMETER}),
    testsupport::PrintedCaseName());

TEST_F(WbemTest, NoConnectionWhenTheServiceIsDisabled) {
  // The locator already exists at this point, so the refusal comes from connecting and not from
  // creating it.
  provider.setServiceEnabled(false);
  IWbemServices* other = nullptr;
  EXPECT_EQ(locator->ConnectServer(L"ROOT\\WMI", nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                   &other),
            HRESULT_FROM_WIN32(1058L));
  EXPECT_EQ(other, nullptr);
  // Switched back on so that the disabled state does not last beyond this test.
  provider.setServiceEnabled(true);
}

struct QueryCase {
  const wchar_t* language;
  const wchar_t* query;
  HRESULT expected;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.language) << " " << ::testing::PrintToString(c.query);
}

class QueryTable : public WbemTest, public ::testing::WithParamInterface<QueryCase> {};

// A query that is taken holds the sink until it is cancelled; a refused one never does.
TEST_P(QueryTable, AcceptsEventQueriesOfPublishedClasses) {
  const QueryCase& c = GetParam();
  TestSink sink;
  HRESULT hr = services->ExecNotificationQueryAsync(c.language, c.query, 0, nullptr, &sink);
  EXPECT_EQ(hr, c.expected);
  if (SUCCEEDED(hr)) {
    // One reference is the test's own and one belongs to the subscription.
    EXPECT_EQ(sink.refs, 2u);
    EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR);
  } else {
    // Nothing was registered for a refused query, so there is nothing to cancel.
    EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_E_NOT_FOUND);
  }
  EXPECT_EQ(sink.refs, 1u);
}

// Keywords, the language name and class names ignore case, and any whitespace separates, or none
// around the star. A well-formed query for an unknown class gives WBEM_E_INVALID_CLASS; broken
// syntax, an unknown property, a WHERE clause or a trailing semicolon gives WBEM_E_INVALID_QUERY.
// 9Class belongs to the second group because a name cannot start with a digit. An empty query is
// likewise invalid, whereas a null one is a wrong parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryTable,
    ::testing::Values(
        QueryCase{L"WQL", L"SELECT * FROM MSNdis_StatusMediaConnect", WBEM_S_NO_ERROR},
        QueryCase{L"wql", L"select * from qswlanmessageevent", WBEM_S_NO_ERROR},
        QueryCase{L"WQL", L"  SELECT\t*\r\nFROM   MSNdis_StatusMediaDisconnect  ", WBEM_S_NO_ERROR},
        QueryCase{L"WQL", L"SELECT*FROM QsWLANMessageEvent", WBEM_S_NO_ERROR},
        QueryCase{L"WQL", L"SELECT InstanceName, Active FROM MSNdis_StatusMediaConnect",
                  WBEM_S_NO_ERROR},
        QueryCase{L"WQL", L"SELECT * FROM Win32_Process", WBEM_E_INVALID_CLASS},
        QueryCase{L"WQL", L"SELECT * FROM __InstanceCreationEvent", WBEM_E_INVALID_CLASS},
        QueryCase{L"WQL", L"SELECT Speed FROM MSNdis_StatusMediaConnect", WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT * FROM", WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT FROM MSNdis_StatusMediaConnect", WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT InstanceName, FROM MSNdis_StatusMediaConnect",
                  WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT * FROM MSNdis_StatusMediaConnect WHERE Active = TRUE",
                  WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT * FROM MSNdis_StatusMediaConnect;", WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"SELECT * FROM 9Class", WBEM_E_INVALID_QUERY},
        QueryCase{L"WQL", L"", WBEM_E_INVALID_QUERY},
        QueryCase{L"SQL", L"SELECT * FROM MSNdis_StatusMediaConnect", WBEM_E_INVALID_QUERY_TYPE},
        QueryCase{nullptr, L"SELECT * FROM MSNdis_StatusMediaConnect", WBEM_E_INVALID_PARAMETER},
        QueryCase{L"WQL", nullptr, WBEM_E_INVALID_PARAMETER}),
    testsupport::PrintedCaseName());

TEST_F(WbemTest, ANullSinkOrUnknownFlagsAreRefused) {
  TestSink sink;
  EXPECT_EQ(services->ExecNotificationQueryAsync(L"WQL", kMediaQuery, 0, nullptr, nullptr),
            WBEM_E_INVALID_PARAMETER);
  // A flag the call does not know is refused instead of ignored, and the valid sink passed with it
  // must not be kept.
  EXPECT_EQ(services->ExecNotificationQueryAsync(L"WQL", kMediaQuery, 0x4000, nullptr, &sink),
            WBEM_E_INVALID_PARAMETER);
  EXPECT_EQ(services->CancelAsyncCall(nullptr), WBEM_E_INVALID_PARAMETER);
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(WbemTest, EachSinkGetsItsClassOnTheProvidersThreadWhenTheClockRuns) {
  TestSink wlan, media;
  ASSERT_EQ(subscribe(wlan, kWlanQuery), WBEM_S_NO_ERROR);
  ASSERT_EQ(subscribe(media, kMediaQuery), WBEM_S_NO_ERROR);
  raise(kWlan, "adapter");
  raise(kMedia, "adapter");
  raise("MSNdis_StatusMediaDisconnect", "adapter");  // nobody asked for it
  raise(kMedia, "second");
  // The list can be read without the lock because nothing is delivered before the clock runs.
  EXPECT_TRUE(wlan.events.empty());
  clock.runUntilIdle();
  EXPECT_EQ(wlan.takeEvents(), std::vector<std::string>{"QsWLANMessageEvent adapter"});
  // Events of one class arrive in the order they were raised, with those of other classes left
  // out.
  EXPECT_EQ(media.takeEvents(), (std::vector<std::string>{"MSNdis_StatusMediaConnect adapter",
                                                          "MSNdis_StatusMediaConnect second"}));
  // Delivery does not use the thread that runs the clock, so a sink has to guard its own data.
  for (auto id : media.threads) EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(services->CancelAsyncCall(&wlan), WBEM_S_NO_ERROR);
  EXPECT_EQ(services->CancelAsyncCall(&media), WBEM_S_NO_ERROR);
}

TEST_F(WbemTest, EventObjectAnswersItsPropertiesAndOutlivesIndicateWhileHeld) {
  TestSink sink;
  // Makes the sink add a reference to each event, so the object can be examined after Indicate has
  // returned.
  sink.keepObjects = true;
  ASSERT_EQ(subscribe(sink, kWlanQuery), WBEM_S_NO_ERROR);
  // EventWord has its top bit set, which no positive signed 32-bit value can hold. Active is not
  // given at all and yet reads as true further down.
  ASSERT_TRUE(provider.raise(kWlan, {{"InstanceName", std::string("Velmora Wireless")},
                                     {"EventWord", std::uint32_t{0x80000001u}}}));
  clock.runUntilIdle();
  ASSERT_EQ(sink.kept.size(), 1u);
  IWbemClassObject* event = sink.kept[0];

  struct Expect {
    const wchar_t* name;
    VARTYPE vt;
    CIMTYPE type;
    long flavor;
  };
  // The second row repeats the first in lower case, as property names ignore case. Names with two
  // leading underscores report the system origin and the others the propagated one.
  const Expect table[] = {
      {L"__CLASS", VT_BSTR, CIM_STRING, WBEM_FLAVOR_ORIGIN_SYSTEM},
      {L"__class", VT_BSTR, CIM_STRING, WBEM_FLAVOR_ORIGIN_SYSTEM},
      {L"__NAMESPACE", VT_BSTR, CIM_STRING, WBEM_FLAVOR_ORIGIN_SYSTEM},
      {L"__GENUS", VT_I4, CIM_SINT32, WBEM_FLAVOR_ORIGIN_SYSTEM},
      {L"InstanceName", VT_BSTR, CIM_STRING, WBEM_FLAVOR_ORIGIN_PROPAGATED},
      {L"Active", VT_BOOL, CIM_BOOLEAN, WBEM_FLAVOR_ORIGIN_PROPAGATED},
      // WMI carries an unsigned 32-bit property in a VT_I4.
      {L"EventWord", VT_I4, CIM_UINT32, WBEM_FLAVOR_ORIGIN_PROPAGATED},
  };
  for (const Expect& e : table) {
    VARIANT v;
    VariantInit(&v);
    // Neither -1 is among the values expected from the table, so an output that was not written
    // shows up as a mismatch.
    CIMTYPE type = -1;
    long flavor = -1;
    ASSERT_EQ(event->Get(e.name, 0, &v, &type, &flavor), WBEM_S_NO_ERROR) << plat::Utf8FromWide(e.name);
    EXPECT_EQ(v.vt, e.vt) << plat::Utf8FromWide(e.name);
    EXPECT_EQ(type, e.type) << plat::Utf8FromWide(e.name);
    EXPECT_EQ(flavor, e.flavor) << plat::Utf8FromWide(e.name);
    VariantClear(&v);
  }

  VARIANT v;
  VariantInit(&v);
  event->Get(L"__CLASS", 0, &v, nullptr, nullptr);
  EXPECT_STREQ(v.bstrVal, L"QsWLANMessageEvent");
  VariantClear(&v);
  event->Get(L"__NAMESPACE", 0, &v, nullptr, nullptr);
  EXPECT_STREQ(v.bstrVal, L"ROOT\\WMI");
  VariantClear(&v);
  event->Get(L"InstanceName", 0, &v, nullptr, nullptr);
  EXPECT_STREQ(v.bstrVal, L"Velmora Wireless");
  VariantClear(&v);
  event->Get(L"Active", 0, &v, nullptr, nullptr);
  EXPECT_EQ(v.boolVal, VARIANT_TRUE);
  // v is reused here without clearing, which is fine because a boolean owns no memory.
  event->Get(L"EventWord", 0, &v, nullptr, nullptr);
  // The signed value is -2147483647; the cast brings back the bits that were raised.
  EXPECT_EQ(static_cast<std::uint32_t>(v.lVal), 0x80000001u);

  CIMTYPE type = 0;
  // The value pointer may be null when only the type is wanted.
  EXPECT_EQ(event->Get(L"EventWord", 0, nullptr, &type, nullptr), WBEM_S_NO_ERROR);
  EXPECT_EQ(type, CIM_UINT32);
  // A property the class does not have and a system property that is not offered give the same
  // answer. A null name or a non-zero flag is a wrong parameter instead.
  EXPECT_EQ(event->Get(L"Speed", 0, &v, nullptr, nullptr), WBEM_E_NOT_FOUND);
  EXPECT_EQ(event->Get(L"__SERVER_NAME", 0, &v, nullptr, nullptr), WBEM_E_NOT_FOUND);
  EXPECT_EQ(event->Get(L"__CLASS", 1, &v, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);
  EXPECT_EQ(event->Get(nullptr, 0, &v, nullptr, nullptr), WBEM_E_INVALID_PARAMETER);

  // The provider let go of it after Indicate: this reference is the last.
  EXPECT_EQ(event->Release(), 0u);
  EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR);
}

TEST_F(WbemTest, PropertiesTheQueryDidNotSelectAreNull) {
  TestSink sink;
  sink.keepObjects = true;
  // Active belongs to the class but is not selected. It is still found and keeps its type, only
  // its value is VT_NULL, while a property unknown to the class gives WBEM_E_NOT_FOUND.
  ASSERT_EQ(subscribe(sink, L"SELECT InstanceName FROM MSNdis_StatusMediaConnect"), WBEM_S_NO_ERROR);
  raise(kMedia, "adapter");
  clock.runUntilIdle();
  ASSERT_EQ(sink.kept.size(), 1u);
  VARIANT v;
  VariantInit(&v);
  CIMTYPE type = 0;
  ASSERT_EQ(sink.kept[0]->Get(L"Active", 0, &v, &type, nullptr), WBEM_S_NO_ERROR);
  EXPECT_EQ(v.vt, VT_NULL);
  EXPECT_EQ(type, CIM_BOOLEAN);
  // The class name is there although the query did not ask for it, so system properties do not
  // depend on the selection.
  EXPECT_EQ(sink.takeEvents(), std::vector<std::string>{"MSNdis_StatusMediaConnect adapter"});
  // The sink took this reference and does not give it back itself.
  sink.kept[0]->Release();
  services->CancelAsyncCall(&sink);
}

TEST_F(WbemTest, CancelEndsDeliveryOfWhatIsAlreadyQueuedAndReleasesTheSink) {
  TestSink sink;
  ASSERT_EQ(subscribe(sink, kMediaQuery), WBEM_S_NO_ERROR);
  raise(kMedia, "queued");  // raised, not yet handed over
  ASSERT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR);
  EXPECT_EQ(sink.refs, 1u);
  // Cancelling reports exactly one status, which tells the sink that its query is over and why.
  EXPECT_EQ(sink.statuses,
            (std::vector<std::pair<long, HRESULT>>{{WBEM_STATUS_COMPLETE, WBEM_E_CALL_CANCELLED}}));
  raise(kMedia, "later");
  clock.runUntilIdle();
  EXPECT_TRUE(sink.events.empty());
  // The first cancel removed the subscription, so a second finds none.
  EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_E_NOT_FOUND);
  EXPECT_EQ(provider.subscriberCount(kMedia), 0u);
}

TEST_F(WbemTest, OneSinkOnTwoQueriesIsCancelledOnceForBoth) {
  TestSink sink;
  ASSERT_EQ(subscribe(sink, kMediaQuery), WBEM_S_NO_ERROR);
  ASSERT_EQ(subscribe(sink, kWlanQuery), WBEM_S_NO_ERROR);
  // The test's reference plus one for each of the two queries.
  EXPECT_EQ(sink.refs, 3u);
  ASSERT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR);
  EXPECT_EQ(sink.refs, 1u);
  // A single cancel ends both queries, but each reports its own end.
  EXPECT_EQ(sink.statuses.size(), 2u);
  raise(kMedia, "x");
  raise(kWlan, "x");
  clock.runUntilIdle();
  EXPECT_TRUE(sink.events.empty());
}

// The controller cancels while the provider is inside the sink: CancelAsyncCall waits for
// that Indicate to finish and nothing comes after.
TEST_F(WbemTest, CancelWaitsForTheIndicateInFlight) {
  TestSink sink;
  std::atomic<bool> entered{false};
  // The sink's thread and the test's thread both add to the order, so it needs a lock of its own.
  std::mutex orderMutex;
  std::vector<std::string> order;
  auto note = [&](const char* what) {
    std::lock_guard lock(orderMutex);
    order.push_back(what);
  };
  std::atomic<bool> cancelReturned{false};
  sink.onIndicate = [&] {
    entered = true;
    // Hold on until the cancel has begun on the other thread, then give a cancel that does
    // not wait every chance to return while this Indicate still runs.
    EXPECT_TRUE(SpinUntil([&] { return provider.subscriberCount(kMedia) == 0; }));
    // The loop is bounded, so it ends by itself when the cancel correctly waits and cancelReturned
    // stays false.
    for (int i = 0; i < 20000 && !cancelReturned; ++i) std::this_thread::yield();
    note("indicate-end");
  };
  ASSERT_EQ(subscribe(sink, kMediaQuery), WBEM_S_NO_ERROR);
  raise(kMedia, "in flight");
  // The clock runs on a second thread because this Indicate does not return until the cancel has
  // begun, and the test's thread has to be free to start it.
  std::thread driver([&] { clock.runUntilIdle(); });
  // Without this wait the cancel could come before delivery, and the event would be dropped
  // instead of being in flight.
  ASSERT_TRUE(SpinUntil([&] { return entered.load(); }));
  // The cancel has to remove the subscription first and wait afterwards. The sink is waiting for
  // the subscriber count to reach 0, so the other way round each would wait for the other.
  EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR);
  cancelReturned = true;
  note("cancel-returned");
  EXPECT_EQ(sink.refs, 1u);
  driver.join();
  EXPECT_EQ(order, (std::vector<std::string>{"indicate-end", "cancel-returned"}));

  sink.onIndicate = nullptr;
  raise(kMedia, "after");
  clock.runUntilIdle();
  // The event in flight was recorded before the hook ran, so it counts; the one raised after the
  // cancel does not arrive.
  EXPECT_EQ(sink.takeEvents(), std::vector<std::string>{"MSNdis_StatusMediaConnect in flight"});
}

TEST_F(WbemTest, ASinkMayCancelItselfFromIndicate) {
  TestSink sink;
  // This cancel runs inside the very Indicate it would normally wait for. It has to recognise that
  // and return, or the thread would wait for itself.
  sink.onIndicate = [&] { EXPECT_EQ(services->CancelAsyncCall(&sink), WBEM_S_NO_ERROR); };
  ASSERT_EQ(subscribe(sink, kMediaQuery), WBEM_S_NO_ERROR);
  raise(kMedia, "one");
  raise(kMedia, "two");
  clock.runUntilIdle();
  // "two" was already queued when the first event cancelled the sink, and it is dropped.
  EXPECT_EQ(sink.takeEvents(), std::vector<std::string>{"MSNdis_StatusMediaConnect one"});
  EXPECT_EQ(sink.refs, 1u);
}

TEST_F(WbemTest, ReleasingTheServicesEndsItsQueries) {
  TestSink sink;
  ASSERT_EQ(subscribe(sink, kWlanQuery), WBEM_S_NO_ERROR);
  // The additional reference shows that only the last release ends the queries: the first leaves
  // the count at 1 and the sink subscribed.
  services->AddRef();
  EXPECT_EQ(services->Release(), 1u);
  EXPECT_EQ(sink.refs, 2u) << "still subscribed while the services live";
  EXPECT_EQ(services->Release(), 0u);
  // Keeps TearDown from releasing the services once more.
  services = nullptr;
  EXPECT_EQ(sink.refs, 1u);
  raise(kWlan, "x");
  clock.runUntilIdle();
  EXPECT_TRUE(sink.events.empty());
}

// The driver's WEP key error reaches a subscribed sink as the vendor's WLAN event.
TEST_F(WbemTest, DriverEventWordReachesTheSink) {
  TestSink sink;
  ASSERT_EQ(subscribe(sink, kWlanQuery), WBEM_S_NO_ERROR);
  provider.driverEventWordChanged("Velmora Wireless", 0, 1);
  // The first call has 0 and 1, a change, and raises the event. Here both values are 1, so nothing
  // changed and only one event is expected.
  provider.driverEventWordChanged("Velmora Wireless", 1, 1);
  clock.runUntilIdle();
  EXPECT_EQ(sink.takeEvents(), std::vector<std::string>{"QsWLANMessageEvent Velmora Wireless"});
  services->CancelAsyncCall(&sink);
}

}  // namespace
