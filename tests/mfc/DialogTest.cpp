// Modal and modeless dialogs: DoModal's result, WM_QUIT leaving nested modal loops, the owner
// disabled while a modal dialog runs, modeless dialogs that delete themselves, and objects
// deleted while one of their own handlers runs (checked by AddressSanitizer).
#include <functional>
#include <string>
#include <vector>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

constexpr UINT WM_STEP = WM_APP + 20;

// Posts WM_STEP to itself from OnInitDialog and runs `step` when it arrives, so each test
// says what happens inside the dialog's modal loop.
class CScriptDlg : public CDialog {
 public:
  std::function<void(CScriptDlg&)> onInit;
  std::function<void(CScriptDlg&)> step;
  int initCalls = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    ++initCalls;
    PostMessage(WM_STEP);
    if (onInit) onInit(*this);
    return TRUE;
  }
  LRESULT OnStep(WPARAM, LPARAM) {
    if (step) step(*this);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
  ON_MESSAGE(WM_STEP, &CScriptDlg::OnStep)
END_MESSAGE_MAP()

class DialogTest : public MfcTest {
 protected:
  res::DialogTemplate tmpl = PopupTemplate();
};

TEST_F(DialogTest, DoModalReturnsWhatEndsTheDialog) {
  struct Case {
    const char* name;
    std::function<void(CScriptDlg&)> step;
    INT_PTR expected;
  };
  const Case cases[] = {
      {"EndDialog value", [](CScriptDlg& d) { d.EndDialog(42); }, 42},
      {"OK command", [](CScriptDlg& d) { d.SendMessage(WM_COMMAND, IDOK); }, IDOK},
      {"Cancel command", [](CScriptDlg& d) { d.SendMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL},
      {"window destroyed", [](CScriptDlg& d) { d.DestroyWindow(); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CScriptDlg dlg;
    dlg.InitModalIndirect(&tmpl);
    dlg.step = c.step;
    EXPECT_EQ(dlg.DoModal(), c.expected);
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // DoModal destroys the window it made
  }
}

TEST_F(DialogTest, EndDialogDuringInitSkipsTheLoop) {
  CScriptDlg dlg;
  dlg.InitModalIndirect(&tmpl);
  bool stepped = false;
  dlg.onInit = [](CScriptDlg& d) { d.EndDialog(5); };
  dlg.step = [&](CScriptDlg&) { stepped = true; };
  EXPECT_EQ(dlg.DoModal(), 5);
  EXPECT_FALSE(stepped);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheModalDialogRuns) {
  CScriptDlg owner;
  ASSERT_TRUE(owner.CreateIndirect(&tmpl));
  ASSERT_TRUE(owner.IsWindowEnabled());
  CScriptDlg dlg;
  dlg.InitModalIndirect(&tmpl, &owner);
  BOOL enabledInside = TRUE;
  HWND ownerInside = nullptr;
  dlg.step = [&](CScriptDlg& d) {
    enabledInside = owner.IsWindowEnabled();
    ownerInside = ::GetWindow(d.m_hWnd, GW_OWNER);
    d.EndDialog(IDOK);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(enabledInside);
  EXPECT_EQ(ownerInside, owner.m_hWnd);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST_F(DialogTest, QuitInsideNestedDialogsEndsEveryLoopAndStaysQueued) {
  CScriptDlg outer;
  outer.InitModalIndirect(&tmpl);
  INT_PTR innerResult = 0;
  bool outerContinued = false;
  outer.step = [&](CScriptDlg& o) {
    CScriptDlg inner;
    inner.InitModalIndirect(&tmpl, &o);
    inner.step = [](CScriptDlg&) { ::PostQuitMessage(7); };
    innerResult = inner.DoModal();
    outerContinued = true;
  };
  EXPECT_EQ(outer.DoModal(), -1);
  EXPECT_EQ(innerResult, -1);
  EXPECT_TRUE(outerContinued);
  EXPECT_EQ(TakeQuit(), 7);  // the outermost loop of the thread still gets to see it
}

TEST_F(DialogTest, DialogWithoutTemplateFails) {
  CDialog missing(64999);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.Create(64999u));
  EXPECT_EQ(missing.m_hWnd, nullptr);
}

// ---- Modeless dialogs that delete themselves ------------------------------------------------------

class CSelfDeletingDlg : public CDialog {
 public:
  explicit CSelfDeletingDlg(int* deletions) : m_deletions(deletions) {}
  ~CSelfDeletingDlg() override { ++*m_deletions; }

 protected:
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override { delete this; }

 private:
  int* m_deletions;
};

TEST_F(DialogTest, ModelessDialogDeletesItselfWhenItsWindowGoes) {
  int deletions = 0;
  auto* byHandle = new CSelfDeletingDlg(&deletions);
  ASSERT_TRUE(byHandle->CreateIndirect(&tmpl));
  HWND hWnd = byHandle->m_hWnd;
  ::DestroyWindow(hWnd);
  EXPECT_EQ(deletions, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);

  // From inside its own command handler: the dispatch must not touch the freed object.
  auto* fromHandler = new CSelfDeletingDlg(&deletions);
  ASSERT_TRUE(fromHandler->CreateIndirect(&tmpl));
  hWnd = fromHandler->m_hWnd;
  ::SendMessage(hWnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(deletions, 2);
  EXPECT_FALSE(::IsWindow(hWnd));
}

// ---- Objects deleted by their owner while their own handler runs a nested loop -------------------

constexpr UINT ID_RUN_NESTED = 32800;
constexpr UINT WM_KILL_CHILD = WM_APP + 30;

class CVictimDlg : public CDialog {
 public:
  explicit CVictimDlg(const res::DialogTemplate* t) : m_tmpl(t) {}
  INT_PTR nestedResult = 0;
  bool* handlerReturned = nullptr;

 protected:
  // Declines the command after its nested loop, so the framework goes on with routing and
  // default processing; by then the object has been deleted.
  BOOL OnRunNested(UINT) {
    bool* returned = handlerReturned;
    CScriptDlg nested;
    nested.InitModalIndirect(m_tmpl, this);
    nested.step = [](CScriptDlg& n) {
      ::PostMessage(::GetWindow(::GetWindow(n.m_hWnd, GW_OWNER), GW_OWNER), WM_KILL_CHILD, 0,
                    reinterpret_cast<LPARAM>(n.m_hWnd));
    };
    const INT_PTR r = nested.DoModal();
    *returned = true;  // only locals from here on
    (void)r;
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()

 private:
  const res::DialogTemplate* m_tmpl;
};
BEGIN_MESSAGE_MAP(CVictimDlg, CDialog)
  ON_COMMAND_EX(ID_RUN_NESTED, &CVictimDlg::OnRunNested)
END_MESSAGE_MAP()

class CKillerDlg : public CDialog {
 public:
  CVictimDlg* child = nullptr;

 protected:
  LRESULT OnKillChild(WPARAM, LPARAM lParam) {
    delete child;
    child = nullptr;
    // Should the nested dialog outlive its owner's window, end its loop as well.
    ::PostMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CKillerDlg, CDialog)
  ON_MESSAGE(WM_KILL_CHILD, &CKillerDlg::OnKillChild)
END_MESSAGE_MAP()

TEST_F(DialogTest, DialogDeletedFromItsOwnHandlersNestedLoopIsNotTouchedAgain) {
  CKillerDlg killer;
  ASSERT_TRUE(killer.CreateIndirect(&tmpl));
  killer.child = new CVictimDlg(&tmpl);
  ASSERT_TRUE(killer.child->CreateIndirect(&tmpl, &killer));
  bool handlerReturned = false;
  killer.child->handlerReturned = &handlerReturned;
  HWND hChild = killer.child->m_hWnd;

  ::SendMessage(hChild, WM_COMMAND, MAKEWPARAM(ID_RUN_NESTED, 0), 0);
  EXPECT_TRUE(handlerReturned);
  EXPECT_EQ(killer.child, nullptr);
  EXPECT_FALSE(::IsWindow(hChild));
  killer.DestroyWindow();
}

class CDeletedWhileModal : public CScriptDlg {
 public:
  explicit CDeletedWhileModal(bool* deleted) : m_deleted(deleted) {}
  ~CDeletedWhileModal() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

TEST_F(DialogTest, ModalDialogDeletedDuringItsOwnLoopReturnsWithoutTouchingIt) {
  bool deleted = false;
  auto* dlg = new CDeletedWhileModal(&deleted);
  dlg->InitModalIndirect(&tmpl);
  dlg->step = [](CScriptDlg& d) { delete &d; };
  // DoModal runs on an object that is gone when its loop ends.
  EXPECT_EQ(dlg->DoModal(), -1);
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace mfctest
