// The object sink of one WMI event subscription: each event it is handed becomes a message
// to the controller. COM calls it on its own threads, so it only posts, and reads the active
// station configuration under the lock the UI thread replaces it with.
#pragma once

#include "platform/Platform.h"

class CMySink : public IWbemObjectSink {
 public:
  CMySink() = default;
  virtual ~CMySink() = default;

  void SetNotifyWindow(HWND window) { m_hWnd = window; }
  HWND GetNotifyWindow() const { return m_hWnd; }
  void SetEventClassName(LPCSTR name) { m_strClassName = name; }
  const CString& GetEventClassName() const { return m_strClassName; }
  LONG GetRefCount() const { return m_lRef; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  // The watcher owns its sinks and deletes them itself once their queries are cancelled;
  // the count only tells how many holders are left.
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE Indicate(long lObjectCount, IWbemClassObject** apObjArray) override;
  HRESULT STDMETHODCALLTYPE SetStatus(long lFlags, HRESULT hResult, BSTR strParam,
                                      IWbemClassObject* pObjParam) override;

 private:
  // Whether a media-connect event is worth telling the controller about, given the
  // configuration that is active now.
  static BOOL ShouldPostMediaConnect();

  HWND m_hWnd = NULL;
  CString m_strClassName;
  LONG m_lRef = 1;
};
