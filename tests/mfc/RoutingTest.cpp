// Command routing from an owned dialog to its owner, and reflection of control notifications
// to the control's own class.
#include <string>
#include <vector>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

// Serves both as a command id and, in the test, as the id of an edit control, so only the
// notification code separates the owner's two map entries.
constexpr UINT ID_SHOW_MAIN = 32771;

class COwnerDlg : public CDialog {
 public:
  int shows = 0;
  int editChanges = 0;

 protected:
  void OnShowMain() { ++shows; }
  void OnEditChange() { ++editChanges; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerDlg, CDialog)
  ON_COMMAND(ID_SHOW_MAIN, &COwnerDlg::OnShowMain)
  ON_EN_CHANGE(ID_SHOW_MAIN, &COwnerDlg::OnEditChange)
END_MESSAGE_MAP()

class COwnedDlg : public CDialog {};

class RoutingTest : public MfcTest {
 protected:
  res::DialogTemplate tmpl = PopupTemplate();
};

TEST_F(RoutingTest, OwnedDialogPassesUnhandledCommandsToItsOwner) {
  COwnerDlg owner;
  ASSERT_TRUE(owner.CreateIndirect(&tmpl, nullptr));
  COwnedDlg owned;
  ASSERT_TRUE(owned.CreateIndirect(&tmpl, &owner));
  ASSERT_EQ(::GetWindow(owned.m_hWnd, GW_OWNER), owner.m_hWnd);

  ::SendMessage(owned.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_SHOW_MAIN, 0), 0);
  // Code 0 with a null lParam is a menu-style command. COwnedDlg has no map entries of its own, so
  // the count can only come from routing on to the owner.
  EXPECT_EQ(owner.shows, 1);

  // A control's notification is the owned dialog's business only.
  HWND edit = ::CreateWindowEx(0, kFakeEdit, "", WS_CHILD, 0, 0, 10, 10, owned.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_SHOW_MAIN)),
                               nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ::SendMessage(owned.m_hWnd, WM_COMMAND, MAKEWPARAM(ID_SHOW_MAIN, EN_CHANGE),
                reinterpret_cast<LPARAM>(edit));
  // The owner has an ON_EN_CHANGE entry for exactly this id, so a zero here shows the notification
  // was never offered to it, not merely that nothing matched.
  EXPECT_EQ(owner.editChanges, 0);
  EXPECT_EQ(owner.shows, 1);

  // The owned window goes first, because destroying an owner also destroys the windows it owns.
  owned.DestroyWindow();
  owner.DestroyWindow();
}

// ---- Reflection --------------------------------------------------------------------------------

constexpr int IDC_EAT = 100;
constexpr int IDC_SHARE = 101;

class CReflectButton : public CButton {
 public:
  std::vector<std::string> calls;
  // Returned from CtlColor; null means the control declines and the parent's answer is used.
  HBRUSH brush = nullptr;
  DRAWITEMSTRUCT lastDraw{};

  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
    // The structure is copied because the pointer belongs to the sender of WM_DRAWITEM, while the
    // tests look at the values after the call.
    lastDraw = *lpDrawItemStruct;
    calls.push_back("draw");
  }

 protected:
  void OnReflectedClick() { calls.push_back("clicked"); }
  HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    calls.push_back("ctlcolor " + std::to_string(nCtlColor));
    return brush;
  }
  // A handler without a return value counts as having handled the notification, so the parent's
  // own entry is not tried; the sender receives what is stored in pResult.
  void OnReflectedNotify(NMHDR*, LRESULT* pResult) {
    calls.push_back("notify");
    *pResult = 7;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, &CReflectButton::OnReflectedClick)
  ON_WM_CTLCOLOR_REFLECT()
  ON_NOTIFY_REFLECT(static_cast<UINT>(-2), &CReflectButton::OnReflectedNotify)
END_MESSAGE_MAP()

// Sees the click and lets the parent see it too.
class CSharingButton : public CButton {
 public:
  int clicks = 0;

 protected:
  BOOL OnReflectedClick() {
    ++clicks;
    // FALSE means not finished with the message, so routing goes on to the parent's map.
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSharingButton, CButton)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CSharingButton::OnReflectedClick)
END_MESSAGE_MAP()

class CHostDlg : public CDialog {
 public:
  CReflectButton eat;
  CSharingButton share;
  std::vector<std::string> calls;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The template's children already exist when WM_INITDIALOG arrives, so they can be attached
    // here. Notifications that reach the host after this can be reflected to these objects.
    eat.SubclassDlgItem(IDC_EAT, this);
    share.SubclassDlgItem(IDC_SHARE, this);
    return TRUE;
  }
  void OnEatClicked() { calls.push_back("host eat"); }
  void OnShareClicked() { calls.push_back("host share"); }
  void OnHostNotify(NMHDR*, LRESULT*) { calls.push_back("host notify"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHostDlg, CDialog)
  ON_BN_CLICKED(IDC_EAT, &CHostDlg::OnEatClicked)
  ON_BN_CLICKED(IDC_SHARE, &CHostDlg::OnShareClicked)
  ON_NOTIFY(static_cast<UINT>(-2), IDC_EAT, &CHostDlg::OnHostNotify)
END_MESSAGE_MAP()

class ReflectionTest : public MfcTest {
 protected:
  void SetUp() override {
    // The base setup must come first: it registers the fake button class that the template names,
    // and creating the dialog would fail without it.
    MfcTest::SetUp();
    tmpl = PopupTemplate({Item(IDC_EAT, kFakeButton, BS_OWNERDRAW, "eat"),
                          Item(IDC_SHARE, kFakeButton, BS_PUSHBUTTON, "share")});
    ASSERT_TRUE(host.CreateIndirect(&tmpl, nullptr));
    ASSERT_EQ(host.eat.GetDlgCtrlID(), IDC_EAT);
  }
  void TearDown() override {
    // The window is destroyed before the base teardown, so the drain of WM_QUIT there comes after
    // everything the dialog does while closing.
    host.DestroyWindow();
    MfcTest::TearDown();
  }
  res::DialogTemplate tmpl;
  CHostDlg host;
};

TEST_F(ReflectionTest, ClickReachesTheButtonClassInsteadOfTheParent) {
  host.eat.Click();
  // The click makes a round trip: the fake button sends WM_COMMAND to the host, and the framework
  // reflects it to the button object. All of it is synchronous, so the record is complete when
  // Click returns.
  EXPECT_EQ(host.eat.calls, std::vector<std::string>{"clicked"});
  // The host maps BN_CLICKED for this id too, so an empty list shows that reflection consumed the
  // message.
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(ReflectionTest, ReflectExHandlerCanLetTheParentSeeTheClick) {
  host.share.Click();
  EXPECT_EQ(host.share.clicks, 1);
  EXPECT_EQ(host.calls, std::vector<std::string>{"host share"});
}

TEST_F(ReflectionTest, DrawItemSentToTheParentReachesTheButtonsVirtual) {
  // Filled in by hand and sent to the host directly, since the fake button never asks its parent
  // to draw it.
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = IDC_EAT;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ODS_SELECTED | ODS_FOCUS;
  dis.hwndItem = host.eat.m_hWnd;
  dis.rcItem = RECT{1, 2, 30, 40};
  const LRESULT r = ::SendMessage(host.m_hWnd, WM_DRAWITEM, IDC_EAT, reinterpret_cast<LPARAM>(&dis));
  EXPECT_EQ(r, TRUE);
  ASSERT_EQ(host.eat.calls, std::vector<std::string>{"draw"});
  EXPECT_EQ(host.eat.lastDraw.itemState, static_cast<UINT>(ODS_SELECTED | ODS_FOCUS));
  // RECT lists left, top, right, bottom, so {1, 2, 30, 40} has its right edge at 30.
  EXPECT_EQ(host.eat.lastDraw.rcItem.right, 30);
}

TEST_F(ReflectionTest, ReflectedCtlColorBrushWinsAndNullLeavesItToTheParent) {
  // Only a recognisable value, not a real brush; the test compares it and never paints with it.
  host.eat.brush = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x1234));
  LRESULT r = ::SendMessage(host.m_hWnd, WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(host.eat.m_hWnd));
  EXPECT_EQ(r, 0x1234);
  // The 3 is CTLCOLOR_BTN, the control type the framework derives from WM_CTLCOLORBTN.
  EXPECT_EQ(host.eat.calls, std::vector<std::string>{"ctlcolor 3"});

  host.eat.calls.clear();
  host.eat.brush = nullptr;
  r = ::SendMessage(host.m_hWnd, WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(host.eat.m_hWnd));
  // The control is still asked first; only its null answer passes the decision on, so the result
  // below is no longer its marker value.
  EXPECT_EQ(host.eat.calls, std::vector<std::string>{"ctlcolor 3"});
  EXPECT_NE(r, 0x1234);
}

TEST_F(ReflectionTest, ReflectedNotifyIsAnsweredByTheControl) {
  NMHDR hdr{host.eat.m_hWnd, IDC_EAT, static_cast<UINT>(-2)};
  const LRESULT r = ::SendMessage(host.m_hWnd, WM_NOTIFY, IDC_EAT, reinterpret_cast<LPARAM>(&hdr));
  // The 7 that OnReflectedNotify stored in pResult comes back as the result of SendMessage.
  EXPECT_EQ(r, 7);
  EXPECT_EQ(host.eat.calls, std::vector<std::string>{"notify"});
  EXPECT_TRUE(host.calls.empty());
}

// ---- Subclassing --------------------------------------------------------------------------------

class CCountingButton : public CButton {
 public:
  int pings = 0;

 protected:
  // Returns the new count, so a handled first ping gives 1, while an unhandled one gives the 0 of
  // the default procedure.
  LRESULT OnPing(WPARAM, LPARAM) { return ++pings; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingButton, CButton)
  ON_MESSAGE(WM_APP + 7, &CCountingButton::OnPing)
END_MESSAGE_MAP()

TEST_F(ReflectionTest, SubclassedControlKeepsItsOwnBehaviourAndUnsubclassRestoresIt) {
  CCountingButton button;
  // IDC_SHARE is taken by the host's own object.
  EXPECT_FALSE(button.SubclassDlgItem(IDC_SHARE, &host));
  // The template has no child with id 999, so there is no window to attach.
  EXPECT_FALSE(button.SubclassDlgItem(999, &host));

  // Detaches the host's object but leaves the window alive, which frees the handle for another
  // object.
  HWND hButton = host.share.UnsubclassWindow();
  ASSERT_NE(hButton, nullptr);
  ASSERT_TRUE(button.SubclassDlgItem(IDC_SHARE, &host));
  EXPECT_EQ(CWnd::FromHandlePermanent(hButton), &button);

  EXPECT_EQ(::SendMessage(hButton, WM_APP + 7, 0, 0), 1);
  // What the derived class does not handle still reaches the control's own procedure.
  button.SetCheck(BST_CHECKED);
  // CCountingButton has no entry for the check messages, so they fall through to FakeButtonProc,
  // which keeps the state in the window's user data.
  EXPECT_EQ(button.GetCheck(), BST_CHECKED);

  EXPECT_EQ(button.UnsubclassWindow(), hButton);
  EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
  EXPECT_EQ(::SendMessage(hButton, WM_APP + 7, 0, 0), 0);
  EXPECT_EQ(button.pings, 1);
  // The check state lives in the window and not in the C++ object, so it outlasts the detachment.
  EXPECT_EQ(::SendMessage(hButton, BM_GETCHECK, 0, 0), BST_CHECKED);
}

}  // namespace
}  // namespace mfctest
