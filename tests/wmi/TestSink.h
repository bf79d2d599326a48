// A sink as the program writes one: its count starts at 1 and Release never deletes it (the
// owner does), so the test reads the count to see who still holds it. It writes down each
// event's class and instance name, the thread it came on, and every status.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/com/Wbem.h"
#include "platform/com/WideText.h"

class TestSink : public IWbemObjectSink {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IWbemObjectSink) {
      *ppv = static_cast<IWbemObjectSink*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
  ULONG STDMETHODCALLTYPE Release() override { return --refs; }

  HRESULT STDMETHODCALLTYPE Indicate(long count, IWbemClassObject** objects) override {
    for (long i = 0; i < count; ++i) {
      VARIANT cls, name;
      VariantInit(&cls);
      VariantInit(&name);
      objects[i]->Get(L"__CLASS", 0, &cls, nullptr, nullptr);
      objects[i]->Get(L"InstanceName", 0, &name, nullptr, nullptr);
      std::string line = cls.vt == VT_BSTR ? plat::Utf8FromWide(cls.bstrVal) : "?";
      line += " ";
      line += name.vt == VT_BSTR ? plat::Utf8FromWide(name.bstrVal) : "-";
      VariantClear(&cls);
      VariantClear(&name);
      {
        std::lock_guard lock(mutex);
        events.push_back(line);
        threads.push_back(std::this_thread::get_id());
        if (keepObjects) {
          objects[i]->AddRef();
          kept.push_back(objects[i]);
        }
      }
    }
    if (onIndicate) onIndicate();
    return WBEM_S_NO_ERROR;
  }
  HRESULT STDMETHODCALLTYPE SetStatus(long flags, HRESULT hr, BSTR, IWbemClassObject*) override {
    std::lock_guard lock(mutex);
    statuses.emplace_back(flags, hr);
    return WBEM_S_NO_ERROR;
  }

  std::vector<std::string> takeEvents() {
    std::lock_guard lock(mutex);
    return std::exchange(events, {});
  }

  std::atomic<ULONG> refs{1};
  std::function<void()> onIndicate;
  bool keepObjects = false;
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::vector<std::pair<long, HRESULT>> statuses;
  std::vector<IWbemClassObject*> kept;
};
