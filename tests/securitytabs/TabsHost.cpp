/*
 * Builds a small editor window with its tab pages on a UI thread and lets a test on another thread
 * drive it. Open starts that thread, which builds the windows, sits in the frame's modal loop and
 * tears everything down once the loop ends; Close ends the loop and joins the thread. Run hands
 * closures to the frame by message, while clicks and typing go straight to the controls' handles.
 * The page and button pointers are set during Open and are valid only until Close.
 */
#include "tests/securitytabs/TabsHost.h"

#include <gtest/gtest.h>

#include <cstring>

#include "controller/DialogHelpers.h"
#include "controls/CComboBoxSuper.h"
#include "platform/user/MenuApi.h"
#include "res/resource.h"

namespace tabstest {

namespace {

const char kFrameClass[] = "SkyletSecurityTabsTestEditor";
constexpr UINT kRunMessage = WM_APP + 1;
constexpr UINT kCloseMessage = WM_APP + 2;
constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 230;

// The editor window: it runs work handed to it and ends its loop when told to.
class EditorFrame : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kRunMessage) {
      // Takes over the closure that Run allocated, so it is freed after the call even if the work
      // throws.
      std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lParam));
      (*work)();
      return 0;
    }
    if (message == kCloseMessage) {
      // Makes RunModalLoop return inside Open's lambda, so TearDown follows on the same thread
      // that built the windows.
      EndModalLoop(0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

TabsHost::TabsHost(testsupport::ProgramHarness& h, Editor editor) : h_(h), editor_(editor) {}

TabsHost::~TabsHost() { Close(); }

void TabsHost::Open() {
  h_.StartUiThread([this] {
    Build();
    frame_->RunModalLoop(0);
    TearDown();
  });
  open_ = true;
}

void TabsHost::Close() {
  // Lets the destructor call Close again after an explicit Close: the second call finds the flag
  // cleared and posts nothing.
  if (!open_) return;
  open_ = false;
  ::PostMessageA(Frame(), kCloseMessage, 0, 0);
  h_.JoinUiThread();
}

void TabsHost::Build() {
  WNDCLASSA existing{};
  // Registering a name twice fails, so a second host in the same process reuses the class.
  if (!::GetClassInfoA(nullptr, kFrameClass, &existing)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = kFrameClass;
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    ::RegisterClassA(&wc);
  }
  frame_ = std::make_unique<EditorFrame>();
  frame_->CreateEx(0, kFrameClass, editor_ == Editor::Profile ? "Profile editor" : "Security editor",
                   WS_POPUP | WS_VISIBLE | WS_CAPTION, 40, 40, kFrameWidth, kFrameHeight, nullptr, nullptr);
  host = new CTabDialog(frame_.get());
  host->Create(CTabDialog::IDD, frame_.get());
  CRect client;
  frame_->GetClientRect(&client);
  host->SetWindowPos(nullptr, 0, 2, client.Width(), client.Height() - 2, SWP_NOZORDER | SWP_SHOWWINDOW);

  LOGFONTA lf = {};
  lf.lfHeight = 20;
  std::strcpy(lf.lfFaceName, "Trebuchet MS");
  font_.CreateFontIndirect(&lf);
  int x = 8;
  // Each call puts a button 150 wide at x and moves x on by 154, leaving a gap of 4: the tabs
  // start at 8, 162 and 316, or at 8 and 162 without General Config. The button must exist before
  // it gets its font and shading, and both windows before AddPage.
  auto addTab = [&](const char* caption, int id, CDialog* page, UINT templateId) {
    auto* button = new CShadeButtonST();
    button->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER, CRect(x, 4, x + 150, 30), host, id);
    button->SetFont(&font_);
    button->BuildShadeBitmaps(4, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00);
    x += 154;
    page->Create(templateId, host);
    host->AddPage(page, button);
    return button;
  };
  if (editor_ == Editor::Profile) {
    // The General Config tab stands here on a blank page: the tabs read only its network type.
    general = new CPageSystemConfigDlg(host);
    general->NetworkType = 1;
    generalButton = addTab("General Config", 1163, general, IDD_PAGE_HOST);
  }
  security = new CPageAuthEncryDlg(host);
  security->InProfileEditor = editor_ == Editor::Profile;
  securityButton = addTab("Security", 1129, security, CPageAuthEncryDlg::IDD);
  eap = new CPage8021XDlg(host);
  eapButton = addTab("8021X", 1130, eap, CPage8021XDlg::IDD);
  eapButton->EnableWindow(FALSE);
  // Runs after the last AddPage. The pages start at 34, just below the buttons, which end at 30.
  host->PlacePages(CRect(0, 34, client.Width(), client.Height() - 2), 0, 0, 0);
}

void TabsHost::TearDown() {
  // Windows go before their C++ objects, and children before the host and the frame. The null
  // checks matter because the Security editor has no General Config page or button.
  for (CWnd* w : {static_cast<CWnd*>(general), static_cast<CWnd*>(security), static_cast<CWnd*>(eap)}) {
    if (w != nullptr && w->GetSafeHwnd() != nullptr) w->DestroyWindow();
  }
  for (CWnd* w : {generalButton, securityButton, eapButton}) {
    if (w != nullptr && w->GetSafeHwnd() != nullptr) w->DestroyWindow();
  }
  delete general;
  delete security;
  delete eap;
  delete generalButton;
  delete securityButton;
  delete eapButton;
  host->DestroyWindow();
  delete host;
  frame_->DestroyWindow();
  frame_.reset();
  AfxDeleteTempObjects();
}

void TabsHost::Run(std::function<void()> work) {
  h_.Post(Frame(), kRunMessage, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(work))));
}

void TabsHost::Click(HWND button) {
  ASSERT_NE(button, nullptr);
  h_.Post(button, BM_CLICK);
}

HMENU TabsHost::OpenMenu(CWnd* dialog, int id) {
  Click(dialog, id);
  return plat::ActivePopupMenuHandle();
}

bool TabsHost::Choose(UINT command) {
  const bool chosen = plat::ChooseMenuItem(command);
  // A failed choice would leave the menu open, so it is cancelled before waiting for idle.
  if (!chosen) plat::CancelMenu();
  h_.Idle();
  return chosen;
}

void TabsHost::Type(CWnd* dialog, int id, const std::string& text) {
  HWND edit = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  ASSERT_NE(edit, nullptr);
  h_.Post(edit, EM_SETSEL, 0, -1);
  // The backspace removes the selection by itself, so typing an empty text clears the edit. The
  // cast below keeps a character such as 0xE9 from being sign-extended in the message parameter.
  h_.Post(edit, WM_CHAR, VK_BACK);
  for (char c : text) h_.Post(edit, WM_CHAR, static_cast<unsigned char>(c));
}

std::string TabsHost::Text(CWnd* dialog, int id) { return h_.DlgItemText(dialog->GetSafeHwnd(), id); }

int TabsHost::Rows(CWnd* dialog, int id) {
  return static_cast<int>(h_.Send(::GetDlgItem(dialog->GetSafeHwnd(), id), CB_GETCOUNT));
}

int TabsHost::Selected(CWnd* dialog, int id) {
  return static_cast<int>(h_.Send(::GetDlgItem(dialog->GetSafeHwnd(), id), CB_GETCURSEL));
}

// The closure writes into a local, which works because Run waits for it. An unknown id or a
// control of another class gives an empty string.
std::string TabsHost::RowText(CWnd* dialog, int id, int row, int column) {
  std::string text;
  Run([&] {
    auto* combo = dynamic_cast<CComboBoxSuper*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->GetSafeHwnd(), id)));
    if (combo != nullptr) text = combo->GetColumnText(row, column).GetString();
  });
  return text;
}

bool TabsHost::Enabled(CWnd* dialog, int id) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  return item != nullptr && ::IsWindowEnabled(item);
}

// Reads the control's own style bit instead of asking IsWindowVisible, so a control on a hidden
// page still counts as visible if it is not hidden itself.
bool TabsHost::Visible(CWnd* dialog, int id) {
  HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), id);
  return item != nullptr && (::GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

HWND TabsHost::MessageBoxWindow() { return ::FindWindowA(nullptr, "Skylet"); }

// Returns an empty string when no box is open, so comparing with an expected text also proves that
// the box came up.
std::string TabsHost::MessageText() {
  HWND box = MessageBoxWindow();
  return box != nullptr ? h_.DlgItemText(box, IDC_MESSAGE_TEXT) : std::string();
}

void TabsHost::AnswerMessageBox() {
  if (HWND box = MessageBoxWindow()) h_.Post(box, WM_COMMAND, IDOK, 0);
}

}  // namespace tabstest
