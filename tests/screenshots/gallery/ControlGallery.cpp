/*
 * Builds a popup window filled with the program's controls and paints each button in a chosen look
 * without any pointer or keyboard input. Create registers the window class, makes the font and
 * runs four builders that pass one running y down the window. AddButton records each button with
 * its look, and PaintAll later goes through those records and draws the buttons directly with the
 * recorded state. Create must therefore succeed before PaintAll. The drop-down list and the hint
 * are separate windows over the gallery, shown at the end of painting.
 */
#include "tests/screenshots/gallery/ControlGallery.h"

#include "platform/gdi/Screenshot.h"
#include "res/resource.h"

namespace shots {

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 700;
constexpr int kLeft = 12;
// Columns start at 12, 142, 272, 402 and 532, so a 110 wide button in the last one ends at 642,
// inside the 900 of the window.
constexpr int kCol = 130;  // one state per column

// The looks each row shows, left to right.
constexpr ButtonLook kPushLooks[] = {
    {"normal", 0, false, false, false},          {"hot", 0, true, false, false},
    {"pressed", ODS_SELECTED, true, false, false}, {"focused", ODS_FOCUS, false, false, false},
    {"disabled", ODS_DISABLED, false, false, false},
};
// The focused and disabled looks are checked as well. The builders index the three tables with a
// literal 5, so a table must not get shorter than that.
constexpr ButtonLook kCheckLooks[] = {
    {"off", 0, false, false, false},     {"on", 0, false, true, false},       {"hot", 0, true, false, false},
    {"focused", ODS_FOCUS, false, true, false}, {"disabled", ODS_DISABLED, false, true, false},
};
// "selected" carries no item state: it is the button's own m_bSelected flag, set in AddButton.
constexpr ButtonLook kTabLooks[] = {
    {"normal", 0, false, false, false},          {"hot", 0, true, false, false},
    {"pressed", ODS_SELECTED, true, false, false}, {"selected", 0, false, false, true},
    {"disabled", ODS_DISABLED, false, false, false},
};

// Exposes the pointer state, which only mouse tracking sets otherwise.
class LookButton : public CButtonST {
 public:
  // The flag stays as set after painting; PaintAll writes it for each button, on or off, before
  // drawing.
  void SetHover(BOOL on) { m_bMouseOnButton = on; }
};
class LookShadeButton : public CShadeButtonST {
 public:
  void SetHover(BOOL on) { m_bMouseOnButton = on; }
};
class LookXPButton : public CXPStyleButton {
 public:
  void SetHover(BOOL on) { m_bMouseOnButton = on; }
};

// Does nothing when the button is not a T. The three Look classes do not derive from one another,
// so PaintAll can call it for all three and just the matching one takes effect.
template <typename T>
void SetHover(CButtonST* b, BOOL on) {
  if (auto* p = dynamic_cast<T*>(b)) p->SetHover(on);
}

}  // namespace

ControlGallery::ControlGallery() : m_hint(0x8181FF) {}

// The windows go here, while the members still exist: destroying the host takes its child windows
// with it, and their wrapper objects and the font are freed only after this body.
ControlGallery::~ControlGallery() {
  if (m_hint.m_hWnd) m_hint.DestroyWindow();
  if (m_host.m_hWnd) m_host.DestroyWindow();
}

CButtonST* ControlGallery::AddButton(std::unique_ptr<CButtonST> button, const char* caption, DWORD style,
                                     CRect r, const ButtonLook& look) {
  // The plain pointer is kept because ownership moves into m_owned at the end; the object stays at
  // its address when that vector grows.
  CButtonST* b = button.get();
  // On failure the button is freed on return and no cell is recorded, so callers must check for
  // null. The id is used up either way.
  if (!b->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r, &m_host, m_nextId++)) return nullptr;
  b->SetFont(&m_font);
  if (look.checked) b->SetCheckState(1, FALSE);
  if (look.selectedTab) b->m_bSelected = TRUE;
  // A disabled look disables the real window too, so an ordinary repaint agrees with the state
  // PaintAll passes in.
  if (look.itemState & ODS_DISABLED) b->EnableWindow(FALSE);
  m_cells.push_back({b, look});
  m_owned.push_back(std::move(button));
  return b;
}

// A label is 16 high, which is why the buttons under one start at y + 16. State names pass a width
// of kCol - 10 = 120, ending 10 short of the next column.
void ControlGallery::Label(const char* text, int x, int y, int w) {
  // Labels are opaque: each keeps to its own column.
  auto label = std::make_unique<CStatic>();
  label->Create(text, WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(x, y, x + w, y + 16), &m_host);
  label->SetFont(&m_font);
  m_owned.push_back(std::move(label));
}

// Each builder takes y as the top of its block and leaves it below the block. From y = 10 the push
// buttons span 44 to 68, the drop-down row 74 to 98, the check boxes 124 to 144 and the radio
// buttons 146 to 166, and y leaves as 174.
void ControlGallery::BuildButtons(int& y) {
  Label("Push buttons", kLeft, y, 400);
  y += 18;
  for (int i = 0; i < 5; ++i) {
    const ButtonLook& look = kPushLooks[i];
    Label(look.name, kLeft + i * kCol, y, kCol - 10);
    AddButton(std::make_unique<LookButton>(), "Apply", BS_PUSHBUTTON,
              CRect(kLeft + i * kCol, y + 16, kLeft + i * kCol + 110, y + 40), look);
  }
  // The drop-down buttons of the security tabs: caption with the arrow on its right.
  const int menuY = y + 46;
  for (int i = 0; i < 5; ++i) {
    CButtonST* b = AddButton(std::make_unique<LookButton>(), "WPA2-PSK", BS_PUSHBUTTON,
                             CRect(kLeft + i * kCol, menuY, kLeft + i * kCol + 110, menuY + 24), kPushLooks[i]);
    // A button that could not be made is passed over and the rest of the row is still built.
    if (!b) continue;
    b->SetIconResources(IDI_DROP_ARROW);
    b->SetImageAlignment(2, FALSE);
    b->ShiftStateColor(0, 30, FALSE);
  }
  y = menuY + 32;
  Label("Check boxes and radio buttons", kLeft, y, 400);
  y += 18;
  for (int i = 0; i < 5; ++i) {
    const ButtonLook& look = kCheckLooks[i];
    CButtonST* c = AddButton(std::make_unique<LookButton>(), "Show dBm", BS_AUTOCHECKBOX,
                             CRect(kLeft + i * kCol, y, kLeft + i * kCol + 110, y + 20), look);
    if (c) {
      c->SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
      c->EnableFlatBorder(FALSE, FALSE);
      c->SetStateColor(CButtonST::BTNST_COLOR_FG_IN, RGB(0, 0, 255), FALSE);
    }
    CButtonST* r = AddButton(std::make_unique<LookButton>(), "Channel", BS_AUTORADIOBUTTON,
                             CRect(kLeft + i * kCol, y + 22, kLeft + i * kCol + 110, y + 42), look);
    if (r) {
      r->SetIconResources(IDI_RADIO_ON, IDI_RADIO_OFF);
      r->EnableFlatBorder(FALSE, FALSE);
    }
  }
  y += 50;
}

void ControlGallery::BuildShaded(int& y) {
  Label("Shaded buttons: page bar, page tabs, dialog buttons", kLeft, y, 500);
  y += 18;
  static const int kBarIcons[] = {IDI_BAR_STATUS, IDI_BAR_NETWORK, IDI_BAR_PROFILE, IDI_BAR_ADVANCED, IDI_BAR_WPS};
  static const char* kBarCaptions[] = {"Status", "Network", "Profile", "Advanced", "WPS"};
  for (int i = 0; i < 5; ++i) {
    const ButtonLook& look = kTabLooks[i];
    Label(look.name, kLeft + i * kCol, y, kCol - 10);
    CButtonST* b = AddButton(std::make_unique<LookShadeButton>(), kBarCaptions[i], BS_PUSHBUTTON,
                             CRect(kLeft + i * kCol, y + 16, kLeft + i * kCol + 98, y + 76), look);
    if (!b) continue;
    // The downcast holds because AddButton returns the very LookShadeButton made above, which
    // derives from CShadeButtonST.
    static_cast<CShadeButtonST*>(b)->BuildShadeBitmaps(0, 33, 10, 0, 0, 0xE68CA0, 0xA01E3C);
    b->SetIconResources(kBarIcons[i], -2);
    b->SetImageAlignment(1, FALSE);
  }
  y += 82;
  // Two rows share the columns but take their looks from different tables: at i = 3 the tab is the
  // selected one and the OK button the focused one.
  for (int i = 0; i < 5; ++i) {
    CButtonST* tab = AddButton(std::make_unique<LookShadeButton>(), "Transmit", BS_PUSHBUTTON,
                               CRect(kLeft + i * kCol, y, kLeft + i * kCol + 98, y + 24), kTabLooks[i]);
    if (tab) static_cast<CShadeButtonST*>(tab)->BuildShadeBitmaps(4, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00);
    CButtonST* ok = AddButton(std::make_unique<LookShadeButton>(), "OK", BS_PUSHBUTTON,
                              CRect(kLeft + i * kCol, y + 30, kLeft + i * kCol + 98, y + 54), kPushLooks[i]);
    if (ok) static_cast<CShadeButtonST*>(ok)->BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  y += 60;
  Label("XP-style button", kLeft, y, 120);
  // Only the first three push looks are shown: normal, hot and pressed. The extra 140 clears the
  // 120 wide label on the same line, so the buttons start at 152, 282 and 412.
  for (int i = 0; i < 3; ++i) {
    AddButton(std::make_unique<LookXPButton>(), "Rescan", BS_PUSHBUTTON,
              CRect(kLeft + 140 + i * kCol, y - 2, kLeft + 140 + i * kCol + 98, y + 22), kPushLooks[i]);
  }
  y += 30;
}

void ControlGallery::BuildInputs(int& y) {
  Label("Multi-column combo box: closed, and its dropped list", kLeft, y, 500);
  y += 18;
  // CBS_HASSTRINGS makes an owner-drawn combo keep the text itself; without it AddString would
  // store only the pointer as item data.
  const DWORD comboStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
  struct Row {
    const char* ssid;
    const char* channel;
    const char* signal;
  };
  static const Row kRows[] = {{"HomeNet", "6", "82 %"}, {"Office-5F", "11", "64 %"}, {"Guest", "1", "31 %"}};
  // Both combos get the same rows; they span 12 to 262 and 292 to 542, so the dropped list of the
  // second does not cover the first.
  for (CComboBoxSuper* combo : {&m_comboClosed, &m_comboOpen}) {
    const int x = combo == &m_comboClosed ? kLeft : kLeft + 280;
    // The height below the field is the dropped list's room; three rows take less of it.
    combo->Create(comboStyle | WS_VSCROLL, CRect(x, y, x + 250, y + 200), &m_host, m_nextId++);
    combo->SetFont(&m_font);
    combo->SetColumnCount(3);
    combo->SetColumnWidth(0, 130);
    combo->SetColumnWidth(1, 50);
    for (int i = 0; i < 3; ++i) {
      // Without CBS_SORT a string is appended, so row i is item i and the column texts below land
      // on the right row.
      combo->AddString(kRows[i].ssid);
      combo->SetColumnText(i, 1, kRows[i].channel);
      combo->SetColumnText(i, 2, kRows[i].signal);
    }
    combo->SetItemBold(0, TRUE);
    combo->SetItemTextColor(2, RGB(160, 0, 0));
    combo->SetCurSel(0);
  }
  // The open one drops its list when everything is painted, on its second network.
  m_comboOpen.SetCurSel(1);
  // An error or zero height falls back to 18, which gives 18 * 3 + 34 = 88 of room for the three
  // rows of the open list.
  const int itemH = m_comboOpen.GetItemHeight(0) > 0 ? m_comboOpen.GetItemHeight(0) : 18;
  y += itemH * 3 + 34;

  y += 24;  // room for the hint window, which shows above the edit
  // Ids 901 and 902 are fixed, clear of the running ids that start at 2000, because LinkSlider
  // finds its partner by id.
  m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(kLeft, y, kLeft + 80, y + 22), &m_host, 901);
  m_edit.SetFont(&m_font);
  ::CreateWindowExA(0, "msctls_trackbar32", "", WS_CHILD | WS_VISIBLE, kLeft + 90, y, 240, 26, m_host.m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(902)), nullptr, nullptr);
  m_edit.LinkSlider(&m_host, 902);
  m_edit.SetNumberRange(0, 2347, 32, 256);
  m_edit.SetNumber(1200);
  // The slider follows the edit when the edit is left; here it is placed as it would be then.
  if (CLinkSlider* slider = m_edit.GetLinkedSlider()) slider->SetPosFromValue(1200);
  Label("Filtered edit linked to its slider, with the hint window", kLeft + 350, y + 4, 400);
  // The hint is only created here; PaintAll shows it.
  m_hint.Create(&m_host);
  y += 40;
}

void ControlGallery::BuildIndicators(int& y) {
  m_separator.Create("Profile List", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(kLeft, y, kLeft + 420, y + 16), &m_host);
  m_separator.SetFont(&m_font);
  m_histogram.Create("", WS_CHILD | WS_VISIBLE, CRect(kLeft + 440, y - 4, kLeft + 640, y + 40), &m_host);
  // Fills the whole ring with a fixed pattern, so each run gives the same picture. The values stay
  // within 0.45 and 0.85: i = 0, 1, 2, 3 give 0.45, 0.73, 0.57 and 0.85.
  for (int i = 0; i < m_histogram.GetRingLength(); ++i) m_histogram.AddValue(0.45 + 0.4 * ((i * 7) % 11) / 10.0);
  y += 24;
  m_siteList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(kLeft, y, kLeft + 420, y + 80), &m_host,
                    m_nextId++);
  m_siteList.SetFont(&m_font);
  m_siteList.InitImageList();
  m_siteList.InsertColumn(0, "SSID", LVCFMT_LEFT, 160);
  m_siteList.InsertColumn(1, "Channel", LVCFMT_LEFT, 80);
  m_siteList.InsertColumn(2, "Signal", LVCFMT_LEFT, 80);
  static const char* kSites[][3] = {{"HomeNet", "6", "82 %"}, {"Office-5F", "11", "64 %"}};
  for (int i = 0; i < 2; ++i) {
    m_siteList.InsertItem(i, kSites[i][0]);
    m_siteList.SetItemText(i, 1, kSites[i][1]);
    m_siteList.SetItemText(i, 2, kSites[i][2]);
  }
  y += 90;
}

BOOL ControlGallery::Create() {
  // The class brush below is taken from the system colour table, which GDI fills in.
  plat::InstallGdi();
  WNDCLASSA wc{};
  // A window class is registered once per process, so a second gallery finds it and skips the
  // registration.
  if (!::GetClassInfoA(nullptr, "SkyletGallery", &wc)) {
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.lpszClassName = "SkyletGallery";
    wc.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
    ::RegisterClassA(&wc);
  }
  if (!m_host.CreateEx(0, "SkyletGallery", "Owner-drawn controls", WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40,
                       kWidth, kHeight, nullptr, nullptr)) {
    return FALSE;
  }
  // The size is in tenths of a point, so 90 is 9 point. The font must exist before the builders
  // run, since they hand it to the controls.
  m_font.CreatePointFont(90, "Trebuchet MS");
  int y = 10;
  BuildButtons(y);
  BuildShaded(y);
  BuildInputs(y);
  BuildIndicators(y);
  m_host.ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

// Subtracts the host's outer corner, caption and frame included, not its client origin. With the
// host at 40, 40, a child at 55, 110 on the screen comes out at 15, 70.
CRect ControlGallery::WindowRectOf(HWND child) const {
  CRect r, base;
  ::GetWindowRect(child, &r);
  ::GetWindowRect(m_host.m_hWnd, &base);
  r.OffsetRect(-base.left, -base.top);
  return r;
}

std::vector<HWND> ControlGallery::Popups() const { return {m_hint.m_hWnd, OpenList()}; }

HWND ControlGallery::OpenList() const {
  // Zeroed first, so a combo that does not answer yields a null list handle; cbSize must be set
  // for the message.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ::SendMessageA(m_comboOpen.m_hWnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.hwndList;
}

void ControlGallery::PaintOpenList() {
  m_comboOpen.ShowDropDown(TRUE);
  ::UpdateWindow(OpenList());
}

// The ordinary repaint comes first, since it draws the buttons in their real state and would wipe
// out the looks if it ran later.
void ControlGallery::PaintAll() {
  m_host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  for (const Cell& cell : m_cells) {
    CButtonST* b = cell.button;
    SetHover<LookButton>(b, cell.look.hover);
    SetHover<LookShadeButton>(b, cell.look.hover);
    SetHover<LookXPButton>(b, cell.look.hover);
    CDC* dc = b->GetDC();
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = b->GetDlgCtrlID();
    dis.itemAction = ODA_DRAWENTIRE;
    // The state comes from the look and not from the window, so "pressed" and "focused" need no
    // real press or focus.
    dis.itemState = cell.look.itemState;
    dis.hwndItem = b->m_hWnd;
    dis.hDC = dc->m_hDC;
    b->GetClientRect(&dis.rcItem);
    b->DrawItem(&dis);
    b->ReleaseDC(dc);
    // Drops any pending update region; otherwise the next message pump could repaint the button in
    // its real state over the look just drawn.
    b->ValidateRect(nullptr);
  }
  PaintOpenList();
  m_hint.ShowInfo(&m_edit, "Enter a number from 0 to 2347");
}

}  // namespace shots
