// Message retrieval order, cross-thread sends and posts under the virtual clock.
#include <atomic>
#include <thread>

#include "UiThread.h"
#include "UserTestSupport.h"

namespace usertest {
namespace {

class MessageQueueTest : public VirtualClockTest {};

// The timer falls due, the paint is invalidated and the quit is requested before the messages are
// posted, so the expected order can't come from the order of the calls; it has to come from the
// queue's own ranking.
TEST_F(MessageQueueTest, RetrievalFollowsSentPostedQuitInputPaintTimer) {
  UiThread ui;
  std::vector<std::string> order;
  int quitCode = -1;
  ui.run([&] {
    HWND w = CreateRecorder("w");
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);  // creation's paint
    // Creation and the first paint have filled the log; emptying it here leaves just the messages
    // raised below.
    RecorderLog().take();
    SetTimer(w, 1, 10, nullptr);
    // Sleeping on the UI thread dispatches nothing, so the 10 ms timer is overdue but unread when
    // the loop starts.
    sim::Clock::get().sleep(20);  // the timer is due
    InvalidateRect(w, nullptr, TRUE);
    // The point lies inside the recorder's default rectangle, 100,100 to 300,250, so the move goes
    // to w.
    POINT inside{150, 150};
    plat::InjectMouseMove(inside.x, inside.y);
    PostQuitMessage(3);
    PostMessageA(w, WM_APP + 1, 0, 0);
    PostMessageA(w, WM_APP + 2, 0, 0);
    // Another thread's send waits in our queue; it is handled before anything is returned.
    std::thread sender([w] { SendMessageA(w, WM_APP + 9, 0, 0); });
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) std::this_thread::yield();
    // PeekMessageA returns TRUE for WM_QUIT as well, so the loop runs on past the quit to reach
    // the input, paint and timer messages still waiting.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        quitCode = static_cast<int>(m.wParam);
        RecorderLog().add("quit");
        continue;
      }
      DispatchMessageA(&m);
      // Without this the 10 ms timer could come due again and add a second line.
      if (m.message == WM_TIMER) KillTimer(w, 1);
    }
    // The sender can return only after this thread has handled its message, which happens inside
    // the first PeekMessageA; joining before the loop would deadlock.
    sender.join();
    order = RecorderLog().take();
    DestroyWindow(w);
  });
  std::vector<std::string> expected = {Line("w", WM_APP + 9), Line("w", WM_APP + 1),
                                       Line("w", WM_APP + 2), "quit",
                                       Line("w", WM_MOUSEMOVE), Line("w", WM_PAINT),
                                       Line("w", WM_TIMER)};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(quitCode, 3);
}

TEST_F(MessageQueueTest, FiltersLeaveOtherMessagesQueued) {
  UiThread ui;
  ui.run([&] {
    // Both windows are created without WS_VISIBLE, so no paint request mixes with the posted
    // messages.
    HWND a = CreateRecorder("a", nullptr, WS_POPUP);
    HWND b = CreateRecorder("b", nullptr, WS_POPUP);
    PostMessageA(a, WM_APP + 1, 0, 0);
    PostMessageA(b, WM_APP + 2, 0, 0);
    PostThreadMessageA(ui.threadId(), WM_APP + 3, 0, 0);
    MSG m;
    // PM_NOREMOVE leaves the message in place: the next peek returns it again and takes it out,
    // and the third finds nothing for b.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_APP + 2u);
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    // A filter of -1 matches only messages without a window, so a's older WM_APP + 1 is passed
    // over.
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_APP + 3u);
    EXPECT_EQ(m.hwnd, nullptr);
    // Only a's WM_APP + 1 is left by now, just below the range, so nothing matches although the
    // queue isn't empty.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_APP + 2, WM_APP + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_APP + 1, WM_APP + 1, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    // FALSE also means "no message", so the last error is what tells a bad filter handle from an
    // empty queue.
    EXPECT_EQ(PeekMessageA(&m, reinterpret_cast<HWND>(0x7FFFFFF0), 0, 0, PM_REMOVE), FALSE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    DestroyWindow(a);
    DestroyWindow(b);
  });
}

// A answers B's send by sending back to B, which is itself blocked in SendMessage: B must
// handle the nested send while it waits for its reply.
TEST_F(MessageQueueTest, CrossThreadSendServesSendsWhileWaitingForTheReply) {
  // These are static because the window procedures and the captureless lambdas below can't reach
  // ordinary locals.
  static HWND s_a = nullptr;
  static HWND s_b = nullptr;
  struct Procs {
    static LRESULT CALLBACK A(HWND h, UINT m, WPARAM w, LPARAM l) {
      // The 40 is added to B's answer, so the reply shows that both procedures ran: 40 + 2 = 42,
      // or 140 if B did not see the nested message as sent from another thread.
      if (m == WM_APP + 1) return 40 + SendMessageA(s_b, WM_APP + 2, 0, 0);
      return DefWindowProcA(h, m, w, l);
    }
    static LRESULT CALLBACK B(HWND h, UINT m, WPARAM w, LPARAM l) {
      if (m == WM_APP + 2) return InSendMessage() ? 2 : 100;
      return DefWindowProcA(h, m, w, l);
    }
  };
  UiThread threadA;
  UiThread threadB;
  threadA.run([] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procs::A;
    wc.lpszClassName = "SendA";
    RegisterClassA(&wc);
    s_a = CreateWindowExA(0, "SendA", "a", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  });
  threadB.run([] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Procs::B;
    wc.lpszClassName = "SendB";
    RegisterClassA(&wc);
    s_b = CreateWindowExA(0, "SendB", "b", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  });
  LRESULT reply = 0;
  // The send has to start on B's thread; that blocks B in SendMessageA just when A's procedure
  // sends back to it.
  threadB.run([&] { reply = SendMessageA(s_a, WM_APP + 1, 0, 0); });
  EXPECT_EQ(reply, 42);
  // A window can be destroyed only by the thread that created it, hence one run() for each.
  threadA.run([] { DestroyWindow(s_a); });
  threadB.run([] { DestroyWindow(s_b); });
}

TEST_F(MessageQueueTest, PostFromAnotherThreadWakesGetMessage) {
  UiThread ui;
  HWND w = nullptr;
  ui.run([&] { w = CreateRecorder("w", nullptr, WS_POPUP); });
  RecorderLog().take();
  // The UI thread is blocked in GetMessage; the test thread is not a participant.
  ASSERT_TRUE(PostMessageA(w, WM_APP + 5, 0, 0));
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(RecorderLog().take(), std::vector<std::string>{Line("w", WM_APP + 5)});
  ASSERT_TRUE(PostThreadMessageA(ui.threadId(), WM_QUIT, 9, 0));
  // quit() posts a second WM_QUIT with code 0, but the loop stops at the first one, so the exit
  // code stays 9.
  ui.quit();
  EXPECT_EQ(ui.exitCode(), 9);
  // The thread has been joined, so its id no longer names a message queue.
  EXPECT_FALSE(PostThreadMessageA(ui.threadId(), WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  EXPECT_FALSE(IsWindow(w));  // a thread's windows end with it
}

TEST_F(MessageQueueTest, TranslateMessageTurnsPrintableKeysIntoChars) {
  UiThread ui;
  std::vector<WPARAM> chars;
  ui.run([&] {
    HWND w = CreateRecorder("w", nullptr, WS_POPUP | WS_VISIBLE);
    // Injected keys go to the window with the focus, so w must have it before Shift is pressed.
    SetFocus(w);
    struct Case {
      UINT vk;
      bool shift;
    };
    // The arrow key has no character, so six cases yield five entries in chars.
    for (Case c : {Case{'A', false}, Case{'A', true}, Case{'1', true}, Case{VK_SPACE, false},
                   Case{VK_LEFT, false}, Case{VK_OEM_MINUS, true}}) {
      MSG km;
      // The shift state counts once its own key message has been read.
      if (c.shift) plat::InjectKey(VK_SHIFT, true);
      while (PeekMessageA(&km, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (km.message == WM_CHAR) chars.push_back(km.wParam);
      }
      // The key message is built by hand and never queued; TranslateMessage posts the resulting
      // WM_CHAR to w, and the loop below collects it.
      km = MSG{w, WM_KEYDOWN, c.vk, 1, 0, {0, 0}};
      TranslateMessage(&km);
      // The character was settled when TranslateMessage ran, so releasing Shift before reading it
      // does no harm. The same loop then reads the release, and the next case starts unshifted.
      if (c.shift) plat::InjectKey(VK_SHIFT, false);
      while (PeekMessageA(&km, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (km.message == WM_CHAR) chars.push_back(km.wParam);
      }
    }
    DestroyWindow(w);
  });
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'A', '!', ' ', '_'}));
}

}  // namespace
}  // namespace usertest
