// Subscribes to the driver's WMI events in "ROOT\WMI" and hands each one to a sink that
// posts a message to the controller.
#pragma once

#include "events/CMySink.h"
#include "platform/Platform.h"

class CWmiEventWatcher {
 public:
  CWmiEventWatcher();
  ~CWmiEventWatcher();
  CWmiEventWatcher(const CWmiEventWatcher&) = delete;
  CWmiEventWatcher& operator=(const CWmiEventWatcher&) = delete;

  void SetNotifyWindow(HWND window) { m_hNotifyWindow = window; }
  // The classes of the first and second subscription, kept by their sinks.
  void SetEventClassNames(LPCSTR first, LPCSTR second);
  // Enters COM, connects to the namespace and starts both queries; FALSE on any failure.
  BOOL Register();
  // FALSE only when both queries were issued and both failed.
  BOOL ExecEventQueries(IWbemServices* services);
  // Cancels the queries; once it returns no sink runs any more, and both are gone.
  void Unregister();

  BOOL IsFirstQueryStarted() const { return m_bFirstQueryStarted; }
  BOOL IsSecondQueryStarted() const { return m_bSecondQueryStarted; }

 private:
  void ReleaseConnection();

  IWbemLocator* m_pLocator = NULL;
  IWbemServices* m_pServices = NULL;
  BOOL m_bFirstQueryStarted = FALSE;
  BOOL m_bSecondQueryStarted = FALSE;
  CMySink* m_pFirstSink = NULL;
  CMySink* m_pSecondSink = NULL;
  HWND m_hNotifyWindow = NULL;
};
