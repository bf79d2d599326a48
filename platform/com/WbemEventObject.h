// One event as a sink receives it: the event's class and property values as the provider
// raised them. Properties the query did not select are there and NULL, as WMI gives them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/com/Wbem.h"
#include "sim/wmi/WmiEvent.h"

namespace plat {

class WbemEventObject final : public IWbemClassObject {
 public:
  WbemEventObject(sim::WmiEvent event, std::wstring nameSpace, std::vector<std::string> selected);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Get(LPCWSTR wszName, long lFlags, VARIANT* pVal, CIMTYPE* pType,
                                long* plFlavor) override;

 private:
  ~WbemEventObject() = default;
  bool selected(const std::string& property) const;
  HRESULT systemProperty(std::wstring_view name, VARIANT* pVal, CIMTYPE* pType) const;

  sim::WmiEvent event_;
  std::wstring namespace_;
  std::vector<std::string> selected_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace plat
