/*
 * Keeps the COM state of each thread and of the process, and creates the one registered class.
 * CoInitializeEx must have succeeded on a thread before CoInitializeSecurity or CoCreateInstance
 * will work there, since both check that thread's count. The security flag is shared by all
 * threads instead.
 */
#include <atomic>

#include "platform/com/Com.h"
#include "platform/com/Wbem.h"
#include "platform/com/WbemLocator.h"

namespace {

// What CoInitializeEx recorded for the calling thread.
struct ThreadApartment {
  int initCount = 0;
  DWORD model = COINIT_MULTITHREADED;
};
thread_local ThreadApartment t_apartment;

std::atomic<bool> g_securitySet{false};

// The other flags do not affect the model: after 0x2, a call with 0x6 returns S_FALSE, while 0x0
// is refused.
DWORD ModelOf(DWORD coInit) { return coInit & COINIT_APARTMENTTHREADED; }

}  // namespace

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  constexpr DWORD kKnown =
      COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;
  if (pvReserved || (dwCoInit & ~kKnown)) return E_INVALIDARG;
  ThreadApartment& a = t_apartment;
  // Once the count is back to zero, the thread may choose a different model.
  if (a.initCount == 0) {
    a.model = ModelOf(dwCoInit);
    a.initCount = 1;
    return S_OK;
  }
  if (a.model != ModelOf(dwCoInit)) return RPC_E_CHANGED_MODE;
  ++a.initCount;
  return S_FALSE;
}

HRESULT CoInitialize(LPVOID pvReserved) {
  return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize() {
  ThreadApartment& a = t_apartment;
  // Surplus calls are ignored, so the count cannot go negative.
  if (a.initCount > 0) --a.initCount;
}

HRESULT CoInitializeSecurity(PSECURITY_DESCRIPTOR, LONG cAuthSvc,
                             SOLE_AUTHENTICATION_SERVICE* asAuthSvc, void*, DWORD dwAuthnLevel,
                             DWORD dwImpLevel, void*, DWORD, void*) {
  if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
  if (cAuthSvc < -1 || (cAuthSvc > 0 && !asAuthSvc)) return E_INVALIDARG;
  if (dwAuthnLevel > RPC_C_AUTHN_LEVEL_PKT_PRIVACY || dwImpLevel > RPC_C_IMP_LEVEL_DELEGATE) {
    return E_INVALIDARG;
  }
  bool expected = false;
  // The arguments are checked first, so a rejected call does not use up the single chance. The
  // atomic exchange lets just one of several racing threads succeed.
  if (!g_securitySet.compare_exchange_strong(expected, true)) return RPC_E_TOO_LATE;
  return S_OK;
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The output is cleared before this check, so the failures below leave it null.
  if (t_apartment.initCount == 0) return CO_E_NOTINITIALIZED;
  // The locator is registered as an in-process server only.
  if (rclsid != CLSID_WbemLocator || !(dwClsContext & CLSCTX_INPROC_SERVER)) {
    return REGDB_E_CLASSNOTREG;
  }
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  return plat::CreateWbemLocator(riid, ppv);
}

HRESULT CoSetProxyBlanket(IUnknown* pProxy, DWORD, DWORD, OLECHAR*, DWORD dwAuthnLevel,
                          DWORD dwImpLevel, RPC_AUTH_IDENTITY_HANDLE, DWORD) {
  if (!pProxy) return E_INVALIDARG;
  if (dwAuthnLevel > RPC_C_AUTHN_LEVEL_PKT_PRIVACY || dwImpLevel > RPC_C_IMP_LEVEL_DELEGATE) {
    return E_INVALIDARG;
  }
  return S_OK;
}

namespace plat {

void ResetComProcessState() { g_securitySet = false; }
bool ComSecurityInitialized() { return g_securitySet; }

}  // namespace plat
