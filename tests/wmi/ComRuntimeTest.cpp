/*
 * Checks the COM runtime the program runs on: initialisation counted per thread, security set once
 * per process, creation of the WMI locator, and the ownership rules of BSTR and VARIANT. Cases
 * that depend on a thread's COM state run their body on a new thread, which is joined before the
 * test goes on. Process-wide security state is not cleared by that, so the test that uses it
 * resets it before and after. Two tables hold the variations of CoInitializeEx and
 * CoCreateInstance with the result each must give.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/com/Com.h"
#include "platform/com/Wbem.h"
#include "tests/support/CaseName.h"

namespace {

// Runs fn on a thread of its own, so each case starts outside COM.
template <typename Fn>
void OnFreshThread(Fn fn) {
  // Joining at once keeps the bodies strictly one after the other and lets them capture the test's
  // locals by reference.
  std::thread(fn).join();
}

struct InitStep {
  DWORD model;
  HRESULT expected;
};
// The steps of a case run in order on one thread, so each expected result depends on those before
// it.
struct InitCase {
  const char* name;
  std::vector<InitStep> steps;
};
// Lets the test framework show a failing case by its name instead of dumping its bytes.
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class CoInitializeTable : public ::testing::TestWithParam<InitCase> {};

TEST_P(CoInitializeTable, CountsPerThreadAndRefusesAnotherModel) {
  OnFreshThread([&] {
    for (const InitStep& s : GetParam().steps) {
      EXPECT_EQ(CoInitializeEx(nullptr, s.model), s.expected) << GetParam().name;
    }
  });
}

// S_FALSE means the thread was already initialised with that model. In "mta then sta" the refused
// change leaves the first model in force, so the third step still gets S_FALSE. In "unknown flag"
// the refused call does not count, so the next one is the first and gets S_OK.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoInitializeTable,
    ::testing::Values(
        InitCase{"mta", {{COINIT_MULTITHREADED, S_OK}, {COINIT_MULTITHREADED, S_FALSE}}},
        InitCase{"sta", {{COINIT_APARTMENTTHREADED, S_OK}, {COINIT_APARTMENTTHREADED, S_FALSE}}},
        InitCase{"flags do not change the model",
                 {{COINIT_APARTMENTTHREADED, S_OK},
                  {COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, S_FALSE}}},
        InitCase{"mta then sta",
                 {{COINIT_MULTITHREADED, S_OK}, {COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},
                  {COINIT_MULTITHREADED, S_FALSE}}},
        InitCase{"sta then mta",
                 {{COINIT_APARTMENTTHREADED, S_OK}, {COINIT_MULTITHREADED, RPC_E_CHANGED_MODE}}},
        InitCase{"unknown flag", {{0x100, E_INVALIDARG}, {COINIT_MULTITHREADED, S_OK}}}),
    [](const auto& info) { return testsupport::CaseName(info.param.name); });

TEST(ComRuntimeTest, EachInitialisationIsBalancedByAnUninitialise) {
  OnFreshThread([] {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    void* p = nullptr;
    // Two initialisations less one leaves the thread inside COM, so creating an object still
    // works.
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IWbemLocator, &p), S_OK)
        << "one initialisation is still open";
    static_cast<IUnknown*>(p)->Release();
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IWbemLocator, &p), CO_E_NOTINITIALIZED);
    // p still held the address of the released locator, so null here shows that the failed call
    // cleared it.
    EXPECT_EQ(p, nullptr);
    // Now out of COM, the thread may choose the other model.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
    CoUninitialize();  // one too many does no harm
  });
}

TEST(ComRuntimeTest, SecurityIsSetOncePerProcessFromAnyThread) {
  // Security belongs to the process, and another test may have run in it before this one.
  plat::ResetComProcessState();
  auto secure = [] {
    return CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_PRIVACY,
                                RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_SECURE_REFS, nullptr);
  };
  // A thread outside COM is turned away, and the attempt does not use up the one chance the
  // process has.
  OnFreshThread([&] { EXPECT_EQ(secure(), CO_E_NOTINITIALIZED); });
  EXPECT_FALSE(plat::ComSecurityInitialized());
  OnFreshThread([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // Authentication level 9 lies beyond the defined range. This failure does not count as setting
    // security either, as the S_OK that follows shows.
    EXPECT_EQ(CoInitializeSecurity(nullptr, -1, nullptr, nullptr, 9, RPC_C_IMP_LEVEL_IMPERSONATE,
                                   nullptr, EOAC_NONE, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(secure(), S_OK);
    EXPECT_EQ(secure(), RPC_E_TOO_LATE);
    CoUninitialize();
  });
  // A new thread with the other model has its own initialisation but meets the same security
  // state.
  OnFreshThread([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(secure(), RPC_E_TOO_LATE) << "the process already did";
    CoUninitialize();
  });
  EXPECT_TRUE(plat::ComSecurityInitialized());
  plat::ResetComProcessState();
}

struct CreateCase {
  const char* name;
  CLSID clsid;
  DWORD context;
  IID iid;
  // When set, the test passes a non-null outer object, which is how a caller asks for aggregation.
  bool aggregate;
  HRESULT expected;
};
void PrintTo(const CreateCase& c, std::ostream* os) { *os << c.name; }

class CoCreateInstanceTable : public ::testing::TestWithParam<CreateCase> {};

// {00000000-0000-0000-0000-000000000001}: no class the machine registers.
constexpr GUID kOtherGuid = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};

TEST_P(CoCreateInstanceTable, CreatesOnlyTheLocator) {
  const CreateCase& c = GetParam();
  OnFreshThread([&] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    // Starts as a non-null value so that the null check on failure proves the call wrote to it.
    void* p = reinterpret_cast<void*>(1);
    // The address 8 is no object. Only its being non-null matters, and the call must refuse it
    // without using it.
    IUnknown* outer = reinterpret_cast<IUnknown*>(static_cast<INT_PTR>(c.aggregate ? 8 : 0));
    HRESULT hr = CoCreateInstance(c.clsid, outer, c.context, c.iid, &p);
    EXPECT_EQ(hr, c.expected) << c.name;
    if (SUCCEEDED(hr)) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(static_cast<IUnknown*>(p)->Release(), 0u) << "the caller held the only reference";
    } else {
      EXPECT_EQ(p, nullptr) << c.name;
    }
    CoUninitialize();
  });
}

// CLSCTX_ALL includes in-process servers and so succeeds, while CLSCTX_LOCAL_SERVER alone finds
// nothing. The aggregated case asks for IUnknown, the one interface COM allows there, so the
// refusal is due to the outer object and not to the interface.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoCreateInstanceTable,
    ::testing::Values(
        CreateCase{"locator", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IWbemLocator, false, S_OK},
        CreateCase{"as IUnknown", CLSID_WbemLocator, CLSCTX_ALL, IID_IUnknown, false, S_OK},
        CreateCase{"other interface", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IWbemServices,
                   false, E_NOINTERFACE},
        CreateCase{"other class", kOtherGuid, CLSCTX_INPROC_SERVER, IID_IUnknown, false,
                   REGDB_E_CLASSNOTREG},
        CreateCase{"out of process", CLSID_WbemLocator, CLSCTX_LOCAL_SERVER, IID_IWbemLocator,
                   false, REGDB_E_CLASSNOTREG},
        CreateCase{"aggregated", CLSID_WbemLocator, CLSCTX_INPROC_SERVER, IID_IUnknown, true,
                   CLASS_E_NOAGGREGATION}),
    [](const auto& info) { return testsupport::CaseName(info.param.name); });

TEST(ComRuntimeTest, ProxyBlanketIsAcceptedForAnObject) {
  OnFreshThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    IWbemLocator* locator = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                               reinterpret_cast<void**>(&locator)), S_OK);
    EXPECT_EQ(CoSetProxyBlanket(locator, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                                EOAC_NONE),
              S_OK);
    EXPECT_EQ(CoSetProxyBlanket(nullptr, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                                EOAC_NONE),
              E_INVALIDARG);
    // QueryInterface counts like AddRef.
    void* again = nullptr;
    EXPECT_EQ(locator->QueryInterface(IID_IUnknown, &again), S_OK);
    // The query raised the count from 1 to 2, so this release leaves the locator's own reference.
    EXPECT_EQ(static_cast<IUnknown*>(again)->Release(), 1u);
    EXPECT_EQ(locator->QueryInterface(IID_IWbemObjectSink, &again), E_NOINTERFACE);
    // again still pointed at the locator from the query before, so a failed QueryInterface must
    // clear it.
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(locator->Release(), 0u);
    CoUninitialize();
  });
}

TEST(AutomationTest, BstrKeepsItsLengthAndTerminator) {
  BSTR s = SysAllocString(L"ROOT\\WMI");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 8u);
  // Measured with sizeof because the width of OLECHAR depends on the platform.
  EXPECT_EQ(SysStringByteLen(s), 8u * sizeof(OLECHAR));
  EXPECT_STREQ(s, L"ROOT\\WMI");
  SysFreeString(s);

  // Embedded terminators count; the text is terminated after its length.
  const OLECHAR withNul[] = {L'a', 0, L'b', L'c'};
  // Length 3 takes a, the terminator and b, and leaves c out. Index 3 then holds the terminator
  // added by the allocation.
  BSTR part = SysAllocStringLen(withNul, 3);
  EXPECT_EQ(SysStringLen(part), 3u);
  EXPECT_EQ(part[1], 0);
  EXPECT_EQ(part[2], L'b');
  EXPECT_EQ(part[3], 0);
  SysFreeString(part);

  // With no source text there are 4 characters of room that begin with a terminator: wcslen sees
  // 0, while the stored length says 4.
  BSTR blank = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(std::wcslen(blank), 0u);
  EXPECT_EQ(SysStringLen(blank), 4u);
  SysFreeString(blank);

  // A null BSTR counts as an empty string: its length is 0 and freeing it does nothing.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

// A counted object to see what variants do with their references.
struct Counted : IUnknown {
  // Starts at 1 for the test itself. Release only counts and never deletes, so the object can live
  // on the stack.
  ULONG refs = 1;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST(AutomationTest, VariantsOwnTheirStringsAndReferences) {
  VARIANT a;
  VariantInit(&a);
  EXPECT_EQ(a.vt, VT_EMPTY);
  a.vt = VT_BSTR;
  a.bstrVal = SysAllocString(L"QsWLANMessageEvent");
  VARIANT b;
  VariantInit(&b);
  ASSERT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_NE(b.bstrVal, a.bstrVal) << "a copy of its own";
  EXPECT_STREQ(b.bstrVal, L"QsWLANMessageEvent");
  // The original is cleared before the copy is read again, which would fail if both shared one
  // string.
  EXPECT_EQ(VariantClear(&a), S_OK);
  EXPECT_EQ(a.vt, VT_EMPTY);
  EXPECT_STREQ(b.bstrVal, L"QsWLANMessageEvent");

  Counted object;
  VARIANT u;
  VariantInit(&u);
  u.vt = VT_UNKNOWN;
  u.punkVal = &object;
  // Storing the pointer in the variant does not count by itself, so the reference that u will give
  // up is added by hand.
  object.AddRef();
  ASSERT_EQ(VariantCopy(&b, &u), S_OK);  // clears the string b held
  // One reference each for the test, u and b. Clearing both variants brings it back to 1.
  EXPECT_EQ(object.refs, 3u);
  VariantClear(&u);
  VariantClear(&b);
  EXPECT_EQ(object.refs, 1u);

  VARIANT bad;
  VariantInit(&bad);
  // An array type is refused with an error rather than cleared as if it held nothing.
  bad.vt = VT_ARRAY | VT_UI1;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

}  // namespace
