// Dialog data exchange: members to controls and back, the framework's prompts on bad input,
// the focus on the offending field, and control notifications locked out meanwhile.
#include <string>
#include <vector>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

// One dialog ties members of several types to its controls in a single exchange routine that runs
// both ways: creation and UpdateData(FALSE) fill the controls, UpdateData(TRUE) reads them back.
// The fixture builds a new dialog from an in-memory template for each test. Tests then type into
// controls, save, and compare the members, the recorded message boxes and the recorded edit
// messages. The order of the exchange calls is part of what is tested, because a bad field ends
// the pass and the members after it keep their values.
enum : int {
  IDC_NAME = 200,
  IDC_COUNT = 201,
  IDC_UCOUNT = 202,
  IDC_RATIO = 203,
  IDC_BYTE = 204,
  IDC_SHORT = 205,
  IDC_CHECK = 210,
  IDC_RADIO_A = 220,
  IDC_RADIO_B = 221,
  IDC_RADIO_C = 222,
  IDC_AFTER = 230,
};

// The initial values all pass the validation below, so a test can load them and then spoil one
// field at a time.
class CDataDlg : public CDialog {
 public:
  CString name = "alpha";
  int count = 5;
  UINT ucount = 9;
  double ratio = 0.5;
  BYTE byteValue = 200;
  short shortValue = -3;
  int check = BST_CHECKED;
  int radio = 1;
  // Used in both directions: as the edit's typing limit on loading and as the length check on
  // saving.
  int maxChars = 8;
  int changes = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, name);
    // A validation call reports on the control exchanged just before it, so each DDV line has to
    // follow directly after the DDX line of its own field. Otherwise the focus would go to the
    // wrong control.
    DDV_MaxChars(pDX, name, maxChars);
    DDX_Text(pDX, IDC_COUNT, count);
    DDV_MinMaxInt(pDX, count, 1, 10);
    DDX_Text(pDX, IDC_UCOUNT, ucount);
    DDX_Text(pDX, IDC_RATIO, ratio);
    DDX_Text(pDX, IDC_BYTE, byteValue);
    DDX_Text(pDX, IDC_SHORT, shortValue);
    DDX_Check(pDX, IDC_CHECK, check);
    // Takes the first button of the group and exchanges a zero-based index: 1 stands for
    // IDC_RADIO_B, and -1 for no button checked.
    DDX_Radio(pDX, IDC_RADIO_A, radio);
  }
  void OnNameChange() { ++changes; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
  ON_EN_CHANGE(IDC_NAME, &CDataDlg::OnNameChange)
END_MESSAGE_MAP()

class DataExchangeTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    // WS_GROUP on IDC_RADIO_A opens the radio group and WS_GROUP on IDC_AFTER closes it. Without
    // the second one IDC_AFTER would count as a fourth choice.
    tmpl = PopupTemplate({
        Item(IDC_NAME, kFakeEdit, WS_TABSTOP),
        Item(IDC_COUNT, kFakeEdit, WS_TABSTOP),
        Item(IDC_UCOUNT, kFakeEdit, WS_TABSTOP),
        Item(IDC_RATIO, kFakeEdit, WS_TABSTOP),
        Item(IDC_BYTE, kFakeEdit, WS_TABSTOP),
        Item(IDC_SHORT, kFakeEdit, WS_TABSTOP),
        Item(IDC_CHECK, kFakeButton, BS_AUTOCHECKBOX | WS_TABSTOP),
        Item(IDC_RADIO_A, kFakeButton, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
        Item(IDC_RADIO_B, kFakeButton, BS_AUTORADIOBUTTON),
        Item(IDC_RADIO_C, kFakeButton, BS_AUTORADIOBUTTON),
        Item(IDC_AFTER, kFakeButton, BS_AUTORADIOBUTTON | WS_GROUP),
    });
    // OnInitDialog loads the members into the controls.
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl));
  }
  void TearDown() override {
    dlg.DestroyWindow();
    MfcTest::TearDown();
  }
  CString Text(int id) const {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
  }
  // Sets a control's text as the user would (its notification reaches the dialog).
  void Type(int id, const char* text) { dlg.SetDlgItemText(id, text); }

  res::DialogTemplate tmpl;
  CDataDlg dlg;
};

TEST_F(DataExchangeTest, LoadingPutsEveryMemberIntoItsControl) {
  EXPECT_EQ(Text(IDC_NAME), "alpha");
  EXPECT_EQ(Text(IDC_COUNT), "5");
  EXPECT_EQ(Text(IDC_UCOUNT), "9");
  EXPECT_EQ(Text(IDC_RATIO), "0.5");
  EXPECT_EQ(Text(IDC_BYTE), "200");
  EXPECT_EQ(Text(IDC_SHORT), "-3");
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_A), 0u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_B), 1u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO_C), 0u);
  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_AFTER), 0u);  // outside the group: untouched
  // The notifications the loading caused were not the user's.
  EXPECT_EQ(dlg.changes, 0);
  // DDV_MaxChars limits the edit while loading.
  ASSERT_FALSE(EditCalls().empty());
  // The name field is exchanged first, so its limit is the first edit message recorded. An edit
  // field with a limit placed ahead of it in DoDataExchange would change this.
  const EditCall& limit = EditCalls().front();
  EXPECT_EQ(limit.hwnd, dlg.GetDlgItem(IDC_NAME)->m_hWnd);
  EXPECT_EQ(limit.message, static_cast<UINT>(EM_LIMITTEXT));
  EXPECT_EQ(limit.wParam, 8u);
}

TEST_F(DataExchangeTest, SavingReadsTheControlsBack) {
  Type(IDC_NAME, "beta");
  EXPECT_EQ(dlg.changes, 1);  // the user's typing is seen
  // Blanks around a number are accepted.
  Type(IDC_COUNT, "  7 ");
  // Larger than the biggest int, 2147483647, so it survives only if the field is parsed as
  // unsigned.
  Type(IDC_UCOUNT, "4000000000");
  Type(IDC_RATIO, "-2.25");
  Type(IDC_BYTE, "0");
  // The lowest value a short can hold; together with the 0 for the byte it tests the lower limits.
  Type(IDC_SHORT, "-32768");
  dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
  // Checks the third button and clears the other two, so the saved index is 2.
  dlg.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);

  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.name, "beta");
  EXPECT_EQ(dlg.count, 7);
  EXPECT_EQ(dlg.ucount, 4000000000u);
  EXPECT_DOUBLE_EQ(dlg.ratio, -2.25);
  EXPECT_EQ(dlg.byteValue, 0);
  EXPECT_EQ(dlg.shortValue, -32768);
  EXPECT_EQ(dlg.check, BST_UNCHECKED);
  EXPECT_EQ(dlg.radio, 2);
  EXPECT_TRUE(App().boxes.empty());
}

TEST_F(DataExchangeTest, NoRadioCheckedSavesMinusOne) {
  // Relies on the three radio ids being consecutive.
  for (int id = IDC_RADIO_A; id <= IDC_RADIO_C; ++id) dlg.CheckDlgButton(id, BST_UNCHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.radio, -1);
}

// The id serves twice: as the control that gets the text and as the one that must have the focus
// afterwards.
struct BadInput {
  int id;
  const char* text;
  const char* prompt;
};

TEST_F(DataExchangeTest, BadInputShowsThePromptFocusesTheFieldAndFails) {
  // Some texts fail as numbers and others only in the range check: "11" parses, then breaks the
  // limit of 10. "99999999999" does not fit an int, 40000 is above the short maximum of 32767, and
  // "ninechars" has nine characters against a limit of 8.
  const BadInput cases[] = {
      {IDC_COUNT, "abc", "Please enter an integer."},
      {IDC_COUNT, "", "Please enter an integer."},
      {IDC_COUNT, "12x", "Please enter an integer."},
      {IDC_COUNT, "99999999999", "Please enter an integer."},
      {IDC_COUNT, "11", "Please enter an integer between 1 and 10."},
      {IDC_COUNT, "0", "Please enter an integer between 1 and 10."},
      {IDC_UCOUNT, "-1", "Please enter a positive integer."},
      {IDC_RATIO, "1.5.2", "Please enter a number."},
      {IDC_BYTE, "256", "Please enter an integer between 0 and 255."},
      {IDC_SHORT, "40000", "Please enter an integer."},
      {IDC_NAME, "ninechars", "Please enter no more than 8 characters."},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.text);
    // A failed save keeps what it read before the bad field, as the framework does.
    dlg.count = 5;
    // The "11" case leaves 11 in count, because the value is stored before its range is checked;
    // hence the reset above. The name is not reset, and its bad case is the last one.
    ASSERT_TRUE(dlg.UpdateData(FALSE));  // back to good values
    // Cleared after the reload, since loading sends a limit message of its own that would
    // otherwise be recorded with those of the save.
    App().boxes.clear();
    EditCalls().clear();
    // The check box is set to the opposite of its member, so that reading it would visibly change
    // the member.
    const int before = dlg.check;
    dlg.CheckDlgButton(IDC_CHECK, before == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    Type(c.id, c.text);

    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(App().boxes.size(), 1u);
    EXPECT_EQ(App().boxes[0].text, c.prompt);
    EXPECT_EQ(App().boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    HWND field = dlg.GetDlgItem(c.id)->m_hWnd;
    EXPECT_EQ(::GetFocus(), field);
    ASSERT_FALSE(EditCalls().empty());
    // The selection must be the last edit message, sent to the field that failed.
    EXPECT_EQ(EditCalls().back().hwnd, field);
    EXPECT_EQ(EditCalls().back().message, static_cast<UINT>(EM_SETSEL));
    EXPECT_EQ(EditCalls().back().lParam, -1);  // the whole text selected
    // The exchange stopped at the bad field: the check box after it was not read.
    EXPECT_EQ(dlg.check, before);
  }
}

TEST_F(DataExchangeTest, OkKeepsTheDialogOpenWhenValidationFails) {
  Type(IDC_COUNT, "nope");
  // The default OK handling saves the data first and closes the dialog only if that succeeds.
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_EQ(App().boxes.size(), 1u);
}

}  // namespace
}  // namespace mfctest
