/*
 * Runs the life of two asynchronous WMI subscriptions. Register enters COM, sets its security,
 * connects, gives both sinks the notify window and then starts the queries; each later step
 * depends on the one before. Unregister goes the other way: it cancels the queries, drops the
 * connection, leaves COM and deletes the sinks. The two started flags and m_pServices record how
 * far registration got, and Unregister decides from them what there is to undo.
 */
#include "events/CWmiEventWatcher.h"

#include "app/ProgramIni.h"
#include "controller/ControllerTrace.h"

namespace {

void Trace(BOOL on, LPCSTR text) {
  if (on) ControllerTrace(text);
}

}  // namespace

CWmiEventWatcher::CWmiEventWatcher() : m_pFirstSink(new CMySink), m_pSecondSink(new CMySink) {}

CWmiEventWatcher::~CWmiEventWatcher() { Unregister(); }

void CWmiEventWatcher::SetEventClassNames(LPCSTR first, LPCSTR second) {
  // The names are only stored in the sinks; the query texts in ExecEventQueries are fixed and do
  // not follow them.
  if (m_pFirstSink) m_pFirstSink->SetEventClassName(first);
  if (m_pSecondSink) m_pSecondSink->SetEventClassName(second);
}

BOOL CWmiEventWatcher::Register() {
  const BOOL trace = IsProgramIniSwitchOn("Advance", "OpenFile");
  if (m_pFirstSink == NULL || m_pSecondSink == NULL) return FALSE;
  Trace(trace, "Start to coinitializeEx\n");
  if (FAILED(CoInitializeEx(NULL, COINIT_MULTITHREADED))) return FALSE;
  Trace(trace, "End to coinitializeEx\nStart to Coinitializesecurity\n");
  // These settings hold for the whole process and have to be in place before the connection is
  // made.
  if (FAILED(CoInitializeSecurity(NULL, -1, NULL, NULL, RPC_C_AUTHN_LEVEL_PKT_PRIVACY,
                                  RPC_C_IMP_LEVEL_IMPERSONATE, NULL, EOAC_SECURE_REFS, NULL))) {
    return FALSE;
  }
  Trace(trace, "End to Coinitializesecurity\n");
  Trace(trace, "Start to CoCreateInstance\n");
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, NULL, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(&m_pLocator)))) {
    m_pLocator = NULL;
    CoUninitialize();
    return FALSE;
  }
  Trace(trace, "End to CoCreateInstance\n");
  Trace(trace, "Start to ConnectServer\n");
  if (FAILED(m_pLocator->ConnectServer(L"ROOT\\WMI", NULL, NULL, NULL, 0, NULL, NULL,
                                       &m_pServices))) {
    m_pServices = NULL;
    // The locator is released while COM is still entered. This also leaves m_pServices null, so a
    // later Unregister does not call CoUninitialize a second time.
    ReleaseConnection();
    CoUninitialize();
    return FALSE;
  }
  Trace(trace, "End to ConnectServer\n");
  // Must come before the queries start: ExecEventQueries skips a sink whose window is not valid.
  m_pFirstSink->SetNotifyWindow(m_hNotifyWindow);
  m_pSecondSink->SetNotifyWindow(m_hNotifyWindow);
  Trace(trace, "Start to ExecuteQuery\n");
  if (!ExecEventQueries(m_pServices)) {
    ReleaseConnection();
    CoUninitialize();
    return FALSE;
  }
  Trace(trace, "End to ExecuteQuery\n");
  return TRUE;
}

BOOL CWmiEventWatcher::ExecEventQueries(IWbemServices* services) {
  if (services == NULL || m_pFirstSink == NULL || m_pSecondSink == NULL) return FALSE;
  BOOL firstIssued = FALSE;
  BOOL secondIssued = FALSE;
  if (::IsWindow(m_pFirstSink->GetNotifyWindow())) {
    firstIssued = TRUE;
    m_bFirstQueryStarted = SUCCEEDED(services->ExecNotificationQueryAsync(
        L"WQL", L"SELECT * FROM QsWLANMessageEvent", 0, NULL, m_pFirstSink));
  }
  if (::IsWindow(m_pSecondSink->GetNotifyWindow())) {
    secondIssued = TRUE;
    m_bSecondQueryStarted = SUCCEEDED(services->ExecNotificationQueryAsync(
        L"WQL", L"SELECT * FROM MSNdis_StatusMediaConnect", 0, NULL, m_pSecondSink));
  }
  // A skipped query does not count as a failure. If the first fails and the second is skipped,
  // secondIssued is FALSE and the result is TRUE, so success does not prove that a query is
  // running; the two started flags tell that.
  return !(firstIssued && secondIssued && !m_bFirstQueryStarted && !m_bSecondQueryStarted);
}

void CWmiEventWatcher::Unregister() {
  // Read before the flags are cleared below, as m_pServices is read before ReleaseConnection nulls
  // it; both decide whether COM has to be left.
  const BOOL anyStarted = m_bFirstQueryStarted || m_bSecondQueryStarted;
  // Cancelling waits for a delivery in flight, so the sinks can go right after.
  if (m_bFirstQueryStarted && m_pServices != NULL) {
    m_pServices->CancelAsyncCall(m_pFirstSink);
    m_pFirstSink->Release();
  }
  if (m_bSecondQueryStarted && m_pServices != NULL) {
    m_pServices->CancelAsyncCall(m_pSecondSink);
    m_pSecondSink->Release();
  }
  m_bFirstQueryStarted = FALSE;
  m_bSecondQueryStarted = FALSE;
  const BOOL connected = m_pServices != NULL;
  ReleaseConnection();
  // A live connection is reason enough to leave COM, even if both queries were skipped. On a
  // second call, such as the destructor's after an explicit Unregister, nothing is set and the
  // sinks are null, so nothing happens.
  if (anyStarted || connected) CoUninitialize();
  delete m_pFirstSink;
  delete m_pSecondSink;
  m_pFirstSink = NULL;
  m_pSecondSink = NULL;
}

void CWmiEventWatcher::ReleaseConnection() {
  // Clearing both pointers afterwards makes a repeated call harmless.
  if (m_pServices != NULL) m_pServices->Release();
  if (m_pLocator != NULL) m_pLocator->Release();
  m_pServices = NULL;
  m_pLocator = NULL;
}
