// Worker threads of the framework and messages posted to a thread.
#include <atomic>

#include "platform/kernel/Thread.h"
#include "platform/kernel/Wait.h"
#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

class ThreadTest : public MfcTest {};

struct WorkerData {
  // Only the counter is atomic. The other two fields are plain, so they may be read only after
  // waiting for the thread to end.
  std::atomic<int> ran{0};
  DWORD threadId = 0;
  CWinThread* seenThread = nullptr;
};

UINT Worker(LPVOID pParam) {
  auto* data = static_cast<WorkerData*>(pParam);
  data->seenThread = AfxGetThread();
  data->threadId = ::GetCurrentThreadId();
  data->ran.fetch_add(1);
  return 17;
}

TEST_F(ThreadTest, WorkerRunsItsProcedureAndEndsWithItsResult) {
  WorkerData data;
  // Started suspended so that the auto-delete flag can be cleared before the thread runs;
  // otherwise it could finish and delete its object first.
  CWinThread* pThread = AfxBeginThread(&Worker, &data, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(pThread, nullptr);
  pThread->m_bAutoDelete = FALSE;  // keep the object to read its handle afterwards
  const DWORD id = pThread->m_nThreadID;
  pThread->ResumeThread();
  ASSERT_EQ(::WaitForSingleObject(pThread->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(::GetExitCodeThread(pThread->m_hThread, &exitCode));
  EXPECT_EQ(exitCode, 17u);
  EXPECT_EQ(data.ran.load(), 1);
  EXPECT_EQ(data.threadId, id);
  EXPECT_EQ(data.seenThread, pThread);
  // With auto-delete off the test owns the object and must free it.
  delete pThread;
}

class CPostedApp : public CWinThread {
 public:
  int got = 0;
  WPARAM lastW = 0;

 protected:
  void OnPing(WPARAM wParam, LPARAM) {
    ++got;
    lastW = wParam;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPostedApp, CWinThread)
  ON_THREAD_MESSAGE(WM_APP + 40, &CPostedApp::OnPing)
END_MESSAGE_MAP()

TEST_F(ThreadTest, ThreadMessagesReachTheThreadsMap) {
  CPostedApp thread;
  // The null window handle marks this as a thread message. No thread is started; the message goes
  // straight to PreTranslateMessage.
  MSG msg{nullptr, WM_APP + 40, 5, 0, 0, {0, 0}};
  EXPECT_TRUE(thread.PreTranslateMessage(&msg));
  EXPECT_EQ(thread.got, 1);
  EXPECT_EQ(thread.lastW, 5u);
  msg.message = WM_APP + 41;
  // There is no map entry for WM_APP + 41, and FALSE tells the caller to carry on with normal
  // dispatch.
  EXPECT_FALSE(thread.PreTranslateMessage(&msg));
}

}  // namespace
}  // namespace mfctest
