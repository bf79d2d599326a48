/*
 * Turns WMI event deliveries into window messages. Indicate reads the class name of the objects in
 * a batch and posts the message that belongs to it; a media-connect event must first pass
 * ShouldPostMediaConnect, which judges it by the active station configuration under that
 * configuration's lock. The reference count is changed atomically, since COM may call from several
 * threads, but it does not control the object's lifetime.
 */
#include "events/CMySink.h"

#include <atomic>
#include <cwchar>
#include <mutex>

#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"

namespace {

constexpr const wchar_t* kWlanMessageClass = L"QsWLANMessageEvent";
constexpr const wchar_t* kMediaConnectClass = L"MSNdis_StatusMediaConnect";
constexpr ULONG kInfrastructure = 1;

std::atomic_ref<LONG> Count(LONG& value) { return std::atomic_ref<LONG>(value); }

}  // namespace

HRESULT CMySink::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == NULL) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWbemObjectSink) {
    *ppv = static_cast<IWbemObjectSink*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = NULL;
  return E_NOINTERFACE;
}

ULONG CMySink::AddRef() { return static_cast<ULONG>(Count(m_lRef).fetch_add(1) + 1); }

// fetch_sub returns the old value, so a count of 1 gives 0 here, and the object still exists
// afterwards.
ULONG CMySink::Release() { return static_cast<ULONG>(Count(m_lRef).fetch_sub(1) - 1); }

HRESULT CMySink::SetStatus(long, HRESULT, BSTR, IWbemClassObject*) { return 0; }

BOOL CMySink::ShouldPostMediaConnect() {
  std::lock_guard lock(g_ActiveConfigLock);
  const StationConfig* config = g_pActiveStationConfig;
  if (config == NULL) return TRUE;
  // With 802.1X support on, the link coming up is only the start of an authentication that
  // reports its own outcome.
  if (g_b8021xEnabled && config->InfrastructureMode == kInfrastructure) {
    // WPA and WPA2 modes hold the message back outright; open and shared do so only when Use8021X
    // is set. Other modes fall through to the LEAP and CCX checks.
    switch (config->AuthMode) {
      case kAuthWpa:
      case kAuthWpaPsk:
      case kAuthWpa2:
      case kAuthWpa2Psk:
        return FALSE;
      case kAuthOpen:
      case kAuthShared:
        if (config->Use8021X != 0) return FALSE;
        break;
      default:
        break;
    }
    if (config->LeapEnabled == 1) return FALSE;
  }
  // Bit 0 alone decides here, also for stations that skipped the block above: a value of 3 gives
  // FALSE, 2 gives TRUE.
  return (config->Ccx2Control & 1) == 0;
}

HRESULT CMySink::Indicate(long lObjectCount, IWbemClassObject** apObjArray) {
  if (apObjArray == NULL) return 0;
  for (long i = 0; i < lObjectCount; ++i) {
    IWbemClassObject* object = apObjArray[i];
    // A null entry or a failed read ends the whole batch, yet messages already posted for earlier
    // entries stand.
    if (object == NULL) return 0;
    VARIANT value;
    VariantInit(&value);
    if (FAILED(object->Get(L"__CLASS", 0, &value, NULL, NULL))) return 0;
    if (value.vt == VT_BSTR && value.bstrVal != NULL) {
      if (wcscmp(value.bstrVal, kWlanMessageClass) == 0) {
        ::PostMessageA(m_hWnd, WMU_VENDOR_WLAN_EVENT, 0, 0);
      } else if (wcscmp(value.bstrVal, kMediaConnectClass) == 0) {
        if (ShouldPostMediaConnect()) ::PostMessageA(m_hWnd, WMU_MEDIA_CONNECT_EVENT, 0, 0);
      }
    }
    // Get allocated the class name string, so it is freed before the next round reuses the
    // variant.
    VariantClear(&value);
  }
  return 0;
}
