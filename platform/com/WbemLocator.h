// The WMI locator: connects to a namespace of the machine's WMI, of which there is one,
// "ROOT\WMI" (local only, as "ROOT\WMI", "\\.\ROOT\WMI" or "//./root/wmi").
#pragma once

#include <atomic>

#include "platform/com/Wbem.h"

namespace plat {

class WbemLocator final : public IWbemLocator {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE ConnectServer(LPCOLESTR strNetworkResource, LPCOLESTR strUser,
                                          LPCOLESTR strPassword, LPCOLESTR strLocale,
                                          long lSecurityFlags, LPCOLESTR strAuthority,
                                          IWbemContext* pCtx,
                                          IWbemServices** ppNamespace) override;

 private:
  ~WbemLocator() = default;
  std::atomic<ULONG> refs_{1};
};

// CoCreateInstance's half for CLSID_WbemLocator.
HRESULT CreateWbemLocator(REFIID riid, void** ppv);

}  // namespace plat
