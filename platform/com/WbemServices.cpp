#include "platform/com/WbemServices.h"

#include <algorithm>

#include "platform/com/WbemEventObject.h"
#include "platform/com/WideText.h"
#include "platform/com/WqlQuery.h"
#include "sim/wmi/WmiClass.h"
#include "sim/wmi/WmiProvider.h"

namespace plat {

WbemServices::WbemServices(std::wstring nameSpace) : namespace_(std::move(nameSpace)) {}

// The last reference going ends what is still subscribed, so no sink is called into a
// namespace nobody holds any more.
WbemServices::~WbemServices() {
  std::vector<Query> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(queries_);
  }
  for (const Query& q : left) End(q);
}

HRESULT WbemServices::QueryInterface(REFIID riid, void** ppvObject) {
  if (!ppvObject) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IWbemServices) {
    *ppvObject = static_cast<IWbemServices*>(this);
    AddRef();
    return S_OK;
  }
  *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG WbemServices::AddRef() { return ++refs_; }

ULONG WbemServices::Release() {
  ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT WbemServices::ExecNotificationQueryAsync(LPCOLESTR strQueryLanguage, LPCOLESTR strQuery,
                                                 long lFlags, IWbemContext*,
                                                 IWbemObjectSink* pResponseHandler) {
  if (!strQueryLanguage || !strQuery || !pResponseHandler) return WBEM_E_INVALID_PARAMETER;
  if (lFlags & ~static_cast<long>(WBEM_FLAG_SEND_STATUS)) return WBEM_E_INVALID_PARAMETER;
  if (!WideNamesEqual(strQueryLanguage, L"WQL")) return WBEM_E_INVALID_QUERY_TYPE;
  WqlQuery query;
  if (HRESULT hr = WqlQuery::Parse(strQuery, query); FAILED(hr)) return hr;
  const sim::WmiClass* cls = sim::WmiClass::find(query.className());
  if (!cls) return WBEM_E_INVALID_CLASS;
  for (const std::string& p : query.properties()) {
    if (!cls->property(p)) return WBEM_E_INVALID_QUERY;
  }

  // The sink stays ours until the query ends; the handler runs only while it is.
  pResponseHandler->AddRef();
  IWbemObjectSink* sink = pResponseHandler;
  std::wstring ns = namespace_;
  std::vector<std::string> selected = query.properties();
  std::uint64_t id = sim::WmiProvider::get().subscribe(
      cls->name, [sink, ns, selected](const sim::WmiEvent& event) {
        IWbemClassObject* object = new WbemEventObject(event, ns, selected);
        sink->Indicate(1, &object);
        object->Release();
      });
  if (id == 0) {
    pResponseHandler->Release();
    return WBEM_E_INVALID_CLASS;
  }
  std::lock_guard lock(mutex_);
  queries_.push_back(Query{sink, id});
  return WBEM_S_NO_ERROR;
}

HRESULT WbemServices::CancelAsyncCall(IWbemObjectSink* pSink) {
  if (!pSink) return WBEM_E_INVALID_PARAMETER;
  std::vector<Query> ending;
  {
    std::lock_guard lock(mutex_);
    auto split = std::stable_partition(queries_.begin(), queries_.end(),
                                       [pSink](const Query& q) { return q.sink != pSink; });
    ending.assign(split, queries_.end());
    queries_.erase(split, queries_.end());
  }
  if (ending.empty()) return WBEM_E_NOT_FOUND;
  for (const Query& q : ending) End(q);
  return WBEM_S_NO_ERROR;
}

// After the provider lets go (no Indicate running or to come), the sink hears that its call
// was cancelled and loses the reference the query held.
void WbemServices::End(const Query& query) {
  sim::WmiProvider::get().unsubscribe(query.subscription);
  query.sink->SetStatus(WBEM_STATUS_COMPLETE, WBEM_E_CALL_CANCELLED, nullptr, nullptr);
  query.sink->Release();
}

}  // namespace plat
