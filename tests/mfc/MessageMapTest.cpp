// Message-map dispatch: each entry kind unpacks its message for the handler, derived maps
// come before base maps, and what no entry handles reaches the window's default procedure.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

// Messages are sent straight to a hidden window, and each handler writes the arguments it received
// as a line of text into a shared list. A test compares that line and the value SendMessage
// returned with what the message should have produced. The probe comes in two levels, a base class
// and a derived class with a map each, so the search order between maps can be seen. The fixture
// creates the window and then empties the list, so a test starts without the calls that creation
// caused.
constexpr UINT ID_CMD_A = 40001;
constexpr UINT ID_RANGE_FIRST = 40010;
constexpr UINT ID_RANGE_LAST = 40012;
// As an unsigned value this is 0xfffffffe, the form in which the notify handler prints it.
constexpr UINT kNotifyCode = static_cast<UINT>(-2);
// The system assigns the number at run time, so it cannot be a constexpr like the ids above.
const UINT kRegisteredMsg = ::RegisterWindowMessage("MfcTestRegisteredMessage");

// The arguments must match the format exactly, which is why callers cast to size_t for %zu and to
// long for %ld. Text beyond 255 characters is cut, and the result is still terminated.
std::string Fmt(const char* format, ...) {
  char buf[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

class CBaseProbe : public CWnd {
 public:
  // Base and derived handlers append to this one list, so a message handled twice shows up as two
  // entries.
  std::vector<std::string> calls;

 protected:
  void OnTimer(UINT_PTR nIDEvent) { calls.push_back(Fmt("base timer %zu", static_cast<size_t>(nIDEvent))); }
  // CProbeWnd has its own entry for this message, so "base size" must not appear when a CProbeWnd
  // gets WM_SIZE.
  void OnSize(UINT nType, int cx, int cy) { calls.push_back(Fmt("base size %u %d %d", nType, cx, cy)); }
  LRESULT OnBaseApp(WPARAM wParam, LPARAM lParam) {
    calls.push_back(Fmt("base app %zu %ld", static_cast<size_t>(wParam), static_cast<long>(lParam)));
    // The handlers that return a result use different values, so a test can tell whose result came
    // back.
    return 11;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_MESSAGE(WM_APP, &CBaseProbe::OnBaseApp)
END_MESSAGE_MAP()

class CProbeWnd : public CBaseProbe {
 public:
  BOOL CreateHidden() {
    // Without WS_VISIBLE the window stays hidden. Creating it already sends messages that the map
    // may handle.
    return CreateEx(0, nullptr, "probe", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr);
  }

 protected:
  void OnSize(UINT nType, int cx, int cy) { calls.push_back(Fmt("size %u %d %d", nType, cx, cy)); }
  void OnMove(int x, int y) { calls.push_back(Fmt("move %d %d", x, y)); }
  void OnLButtonDown(UINT nFlags, CPoint point) {
    // The coordinates are LONG, while %d expects an int.
    calls.push_back(Fmt("lbuttondown %u %d %d", nFlags, static_cast<int>(point.x), static_cast<int>(point.y)));
  }
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    calls.push_back(Fmt("keydown %u %u %u", nChar, nRepCnt, nFlags));
  }
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Records whether the handle in the message was turned back into this very object and not into
    // a temporary wrapper.
    calls.push_back(Fmt("setcursor %d %u 0x%x", pWnd == this ? 1 : 0, nHitTest, message));
    return TRUE;
  }
  HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor) {
    calls.push_back(Fmt("ctlcolor %u %d", nCtlColor, pWnd == this ? 1 : 0));
    // Not a real brush, just a number that depends on the control type, so the test can check that
    // the handler's result reaches the sender.
    return reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x500 + nCtlColor));
  }
  void OnContextMenu(CWnd*, CPoint pos) {
    calls.push_back(Fmt("contextmenu %d %d", static_cast<int>(pos.x), static_cast<int>(pos.y)));
  }
  void OnShowWindow(BOOL bShow, UINT nStatus) { calls.push_back(Fmt("showwindow %d %u", bShow, nStatus)); }
  LRESULT OnApp1(WPARAM wParam, LPARAM lParam) {
    calls.push_back(Fmt("app1 %zu %ld", static_cast<size_t>(wParam), static_cast<long>(lParam)));
    // Negative, to show that the sign survives the way back to the sender.
    return -5;
  }
  LRESULT OnRegistered(WPARAM wParam, LPARAM) {
    calls.push_back(Fmt("registered %zu", static_cast<size_t>(wParam)));
    return 99;
  }
  void OnCmdA() { calls.push_back("command a"); }
  void OnRange(UINT nID) { calls.push_back(Fmt("range %u", nID)); }
  void OnNotifyClick(NMHDR* pNMHDR, LRESULT* pResult) {
    calls.push_back(Fmt("notify %zu 0x%x", static_cast<size_t>(pNMHDR->idFrom), pNMHDR->code));
    *pResult = 123;
  }
  DECLARE_MESSAGE_MAP()
};

// The second argument links this map to the base map, which is searched when nothing here matches.
// That is how WM_TIMER and WM_APP reach CBaseProbe.
BEGIN_MESSAGE_MAP(CProbeWnd, CBaseProbe)
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_SETCURSOR()
  ON_WM_CTLCOLOR()
  ON_WM_CONTEXTMENU()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_APP + 1, &CProbeWnd::OnApp1)
  ON_REGISTERED_MESSAGE(kRegisteredMsg, &CProbeWnd::OnRegistered)
  ON_COMMAND(ID_CMD_A, &CProbeWnd::OnCmdA)
  ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, &CProbeWnd::OnRange)
  ON_NOTIFY(kNotifyCode, 77, &CProbeWnd::OnNotifyClick)
END_MESSAGE_MAP()

class MessageMapTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    ASSERT_TRUE(wnd.CreateHidden());
    // Drops what was recorded during creation; the tests that do not clear the list themselves
    // count on it being empty.
    wnd.calls.clear();
  }
  void TearDown() override {
    wnd.DestroyWindow();
    MfcTest::TearDown();
  }
  CProbeWnd wnd;
};

// The expected call is the full line the handler records, so it checks which handler ran as well
// as its arguments.
struct DispatchCase {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  const char* expectedCall;
  LRESULT expectedResult;
};

TEST_F(MessageMapTest, EachEntryUnpacksItsMessage) {
  // The expected texts follow from the packed values: MK_LBUTTON | MK_SHIFT is 1 + 4 = 5, scan
  // code 0x1C is 28, and 40010 + 2 is 40012. A coordinate of -20 travels as the word 65516 and
  // must be sign-extended again. Command handlers return nothing themselves, so the result of 1 is
  // the framework saying the command was handled.
  const DispatchCase cases[] = {
      {"derived size wins over base", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480), "size 2 640 480", 0},
      {"move is signed", WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-20), 30), "move -20 30", 0},
      {"mouse point is signed", WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
       MAKELPARAM(static_cast<WORD>(-3), 17), "lbuttondown 5 -3 17", 0},
      {"key repeat and flags", WM_KEYDOWN, VK_RETURN, MAKELPARAM(3, 0x1C), "keydown 13 3 28", 0},
      {"context menu point", WM_CONTEXTMENU, 0, MAKELPARAM(300, static_cast<WORD>(-1)),
       "contextmenu 300 -1", 0},
      {"show window", WM_SHOWWINDOW, TRUE, SW_PARENTOPENING, "showwindow 1 3", 0},
      {"base entry reached through derived object", WM_TIMER, 42, 0, "base timer 42", 0},
      {"base ON_MESSAGE result", WM_APP, 7, -9, "base app 7 -9", 11},
      {"derived ON_MESSAGE result", WM_APP + 1, 8, 1234, "app1 8 1234", -5},
      {"registered message", kRegisteredMsg, 5, 0, "registered 5", 99},
      {"menu command", WM_COMMAND, MAKEWPARAM(ID_CMD_A, 0), 0, "command a", 1},
      {"accelerator command", WM_COMMAND, MAKEWPARAM(ID_CMD_A, 1), 0, "command a", 1},
      {"command range passes the id", WM_COMMAND, MAKEWPARAM(ID_RANGE_FIRST + 2, 0), 0, "range 40012", 1},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    wnd.calls.clear();
    // SendMessage returns only after the handler has run, so the list can be checked at once.
    const LRESULT r = ::SendMessage(wnd.m_hWnd, c.message, c.wParam, c.lParam);
    // Exactly one entry: none means no handler matched, and two would mean the base handler ran
    // after the derived one. Stopping here also protects the access to calls[0].
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], c.expectedCall);
    EXPECT_EQ(r, c.expectedResult);
  }
}

TEST_F(MessageMapTest, SetCursorNamesTheWindowAndSplitsHitTestAndMessage) {
  // The low word holds the hit test (HTCLIENT is 1) and the high word the mouse message
  // (WM_MOUSEMOVE is 0x200). The leading 1 in the expected text says the window was recognised as
  // this object.
  const LRESULT r = ::SendMessage(wnd.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd),
                                  MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  ASSERT_EQ(wnd.calls.size(), 1u);
  EXPECT_EQ(wnd.calls[0], "setcursor 1 1 0x200");
  EXPECT_EQ(r, TRUE);
}

TEST_F(MessageMapTest, EveryCtlColorMessageReachesOnCtlColorWithItsControlType) {
  // The seven messages have consecutive numbers, so the distance from the first is the control
  // type, 0 to 6.
  for (UINT msg = WM_CTLCOLORMSGBOX; msg <= WM_CTLCOLORSTATIC; ++msg) {
    wnd.calls.clear();
    // The window passes its own handle as the control, so the handler should see itself. The
    // device context is 0, and the handler does not use it.
    const LRESULT r = ::SendMessage(wnd.m_hWnd, msg, 0, reinterpret_cast<LPARAM>(wnd.m_hWnd));
    const UINT type = msg - WM_CTLCOLORMSGBOX;
    ASSERT_EQ(wnd.calls.size(), 1u);
    EXPECT_EQ(wnd.calls[0], Fmt("ctlcolor %u 1", type));
    EXPECT_EQ(r, static_cast<LRESULT>(0x500 + type));
  }
}

TEST_F(MessageMapTest, NotifyHandlerGetsTheHeaderAndSetsTheResult) {
  NMHDR hdr{wnd.m_hWnd, 77, kNotifyCode};
  const LRESULT r = ::SendMessage(wnd.m_hWnd, WM_NOTIFY, 77, reinterpret_cast<LPARAM>(&hdr));
  ASSERT_EQ(wnd.calls.size(), 1u);
  EXPECT_EQ(wnd.calls[0], "notify 77 0xfffffffe");
  // The sender gets what the handler stored through pResult, since the handler itself returns
  // void.
  EXPECT_EQ(r, 123);

  // Another id or code has no entry: nothing is called.
  wnd.calls.clear();
  // Only the id differs from the header above, so a match on the code alone would be caught.
  NMHDR other{wnd.m_hWnd, 78, kNotifyCode};
  ::SendMessage(wnd.m_hWnd, WM_NOTIFY, 78, reinterpret_cast<LPARAM>(&other));
  EXPECT_TRUE(wnd.calls.empty());
}

TEST_F(MessageMapTest, CommandsOutsideTheMapAndUnmappedMessagesGoToTheDefaultProcedure) {
  ::SendMessage(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_RANGE_LAST + 1, 0), 0);
  ::SendMessage(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(0, 0), 0);  // id 0: never a command
  // The first command, 40013, is one past the end of the range, which checks that the upper bound
  // is exact.
  EXPECT_TRUE(wnd.calls.empty());

  ::SendMessage(wnd.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("via default"));
  CString text;
  wnd.GetWindowText(text);
  // Neither map has an entry for WM_SETTEXT, so the text can only have been stored by the default
  // procedure.
  EXPECT_EQ(text, "via default");
  EXPECT_TRUE(wnd.calls.empty());
}

TEST_F(MessageMapTest, HandleMapKnowsThePermanentObjectAndWrapsOthers) {
  EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
  EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
  EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CDialog)));

  // Created directly through the system call and never attached to a CWnd, so there is no
  // permanent object for it.
  HWND plain = ::CreateWindowEx(0, kFakeEdit, "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
  CWnd* temp = CWnd::FromHandle(plain);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, plain);
  EXPECT_EQ(CWnd::FromHandle(plain), temp);  // the same wrapper until the thread is idle
  // From here on temp points to a freed object and must not be used; the window is reached through
  // its handle alone.
  AfxDeleteTempObjects();
  // Freeing the wrapper left the window alone.
  EXPECT_TRUE(::IsWindow(plain));
  ::DestroyWindow(plain);
}

}  // namespace
}  // namespace mfctest
