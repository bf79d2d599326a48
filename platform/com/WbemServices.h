// The services of the "ROOT\WMI" namespace: event subscriptions over the machine's WMI
// provider. Each query keeps its sink AddRef'd until it is cancelled, by CancelAsyncCall or
// when the last reference to the services goes.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/com/Wbem.h"

namespace plat {

class WbemServices final : public IWbemServices {
 public:
  explicit WbemServices(std::wstring nameSpace);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE ExecNotificationQueryAsync(LPCOLESTR strQueryLanguage,
                                                       LPCOLESTR strQuery, long lFlags,
                                                       IWbemContext* pCtx,
                                                       IWbemObjectSink* pResponseHandler) override;
  HRESULT STDMETHODCALLTYPE CancelAsyncCall(IWbemObjectSink* pSink) override;

 private:
  struct Query {
    IWbemObjectSink* sink;
    std::uint64_t subscription;
  };
  ~WbemServices();
  static void End(const Query& query);

  std::wstring namespace_;
  std::mutex mutex_;
  std::vector<Query> queries_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace plat
