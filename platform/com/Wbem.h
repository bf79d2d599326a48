// WMI for the program: the locator (the one class CoCreateInstance knows), the services of a
// namespace, event subscriptions with an object sink, and the event objects themselves.
// Behind it is the machine's WMI provider: only its namespace "ROOT\WMI" exists, and only
// the event classes it publishes can be queried.
#pragma once

#include "platform/com/Com.h"

// WMI status codes.
#define WBEM_S_NO_ERROR static_cast<HRESULT>(0)
#define WBEM_S_FALSE static_cast<HRESULT>(1)
#define WBEM_E_FAILED static_cast<HRESULT>(0x80041001L)
#define WBEM_E_NOT_FOUND static_cast<HRESULT>(0x80041002L)
#define WBEM_E_ACCESS_DENIED static_cast<HRESULT>(0x80041003L)
#define WBEM_E_TYPE_MISMATCH static_cast<HRESULT>(0x80041005L)
#define WBEM_E_INVALID_PARAMETER static_cast<HRESULT>(0x80041008L)
#define WBEM_E_NOT_SUPPORTED static_cast<HRESULT>(0x8004100CL)
#define WBEM_E_INVALID_NAMESPACE static_cast<HRESULT>(0x8004100EL)
#define WBEM_E_INVALID_CLASS static_cast<HRESULT>(0x80041010L)
#define WBEM_E_TRANSPORT_FAILURE static_cast<HRESULT>(0x80041015L)
#define WBEM_E_INVALID_QUERY static_cast<HRESULT>(0x80041017L)
#define WBEM_E_INVALID_QUERY_TYPE static_cast<HRESULT>(0x80041018L)
#define WBEM_E_CALL_CANCELLED static_cast<HRESULT>(0x80041032L)
#define WBEM_E_LOCAL_CREDENTIALS static_cast<HRESULT>(0x80041064L)

// Sink status kinds and call flags.
#define WBEM_STATUS_COMPLETE 0
#define WBEM_STATUS_REQUIREMENTS 1
#define WBEM_STATUS_PROGRESS 2
#define WBEM_FLAG_RETURN_IMMEDIATELY 0x10
#define WBEM_FLAG_FORWARD_ONLY 0x20
#define WBEM_FLAG_SEND_STATUS 0x80
#define WBEM_FLAG_CONNECT_USE_MAX_WAIT 0x80
#define WBEM_FLAG_ALWAYS 0x0
#define WBEM_FLAG_NONSYSTEM_ONLY 0x40

// Property types and flavours that Get reports.
using CIMTYPE = long;
#define CIM_EMPTY 0
#define CIM_SINT32 3
#define CIM_STRING 8
#define CIM_BOOLEAN 11
#define CIM_UINT32 19
#define WBEM_FLAVOR_ORIGIN_LOCAL 0x0
#define WBEM_FLAVOR_ORIGIN_PROPAGATED 0x20
#define WBEM_FLAVOR_ORIGIN_SYSTEM 0x40

// {4590F811-1D3A-11D0-891F-00AA004B2E24}
inline constexpr CLSID CLSID_WbemLocator = {0x4590F811, 0x1D3A, 0x11D0,
                                            {0x89, 0x1F, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
// {DC12A687-737F-11CF-884D-00AA004B2E24}
inline constexpr IID IID_IWbemLocator = {0xDC12A687, 0x737F, 0x11CF,
                                         {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
// {9556DC99-828C-11CF-A37E-00AA003240C7}
inline constexpr IID IID_IWbemServices = {0x9556DC99, 0x828C, 0x11CF,
                                          {0xA3, 0x7E, 0x00, 0xAA, 0x00, 0x32, 0x40, 0xC7}};
// {7C857801-7381-11CF-884D-00AA004B2E24}
inline constexpr IID IID_IWbemObjectSink = {0x7C857801, 0x7381, 0x11CF,
                                            {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};
// {DC12A681-737F-11CF-884D-00AA004B2E24}
inline constexpr IID IID_IWbemClassObject = {0xDC12A681, 0x737F, 0x11CF,
                                             {0x88, 0x4D, 0x00, 0xAA, 0x00, 0x4B, 0x2E, 0x24}};

// Call contexts are accepted and not looked at.
struct IWbemContext : IUnknown {};

// An object WMI hands out; here, the event objects a sink receives.
struct IWbemClassObject : IUnknown {
  // The property's value (a copy the caller clears), its CIM type and flavour; pVal, pType
  // and plFlavor may each be NULL. System properties: "__CLASS", "__GENUS", "__NAMESPACE",
  // "__PROPERTY_COUNT". WBEM_E_NOT_FOUND for a name the object does not have.
  virtual HRESULT STDMETHODCALLTYPE Get(LPCWSTR wszName, long lFlags, VARIANT* pVal,
                                        CIMTYPE* pType, long* plFlavor) = 0;
};

// Implemented by the caller of an asynchronous call.
struct IWbemObjectSink : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Indicate(long lObjectCount,
                                             IWbemClassObject** apObjArray) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetStatus(long lFlags, HRESULT hResult, BSTR strParam,
                                              IWbemClassObject* pObjParam) = 0;
};

// Text parameters are documented as BSTRs; every implementation here reads them as plain
// terminated wide strings, so a BSTR or a literal both serve.
struct IWbemServices : IUnknown {
  // Subscribes pResponseHandler to the events a WQL query "SELECT * | prop, ... FROM class"
  // selects. The sink is AddRef'd until the query is cancelled; it is called on the
  // provider's own thread, one event per Indicate.
  virtual HRESULT STDMETHODCALLTYPE ExecNotificationQueryAsync(LPCOLESTR strQueryLanguage,
                                                               LPCOLESTR strQuery, long lFlags,
                                                               IWbemContext* pCtx,
                                                               IWbemObjectSink* pResponseHandler) = 0;
  // Ends every query of that sink: once it returns, no Indicate runs or will run, the sink
  // got SetStatus(WBEM_STATUS_COMPLETE, WBEM_E_CALL_CANCELLED) and was released.
  virtual HRESULT STDMETHODCALLTYPE CancelAsyncCall(IWbemObjectSink* pSink) = 0;
};

struct IWbemLocator : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ConnectServer(LPCOLESTR strNetworkResource, LPCOLESTR strUser,
                                                  LPCOLESTR strPassword, LPCOLESTR strLocale,
                                                  long lSecurityFlags, LPCOLESTR strAuthority,
                                                  IWbemContext* pCtx,
                                                  IWbemServices** ppNamespace) = 0;
};
