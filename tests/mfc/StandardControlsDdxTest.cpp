// Data exchange with the window manager's own button and combo box controls.
#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

// The radio ids are consecutive because CheckRadioButton and GetCheckedRadioButton work on a range
// of ids.
enum : int {
  IDC_R1 = 400,
  IDC_R2 = 401,
  IDC_R3 = 402,
  IDC_LIST = 410,
  IDC_DROP = 411,
  IDC_EXACT = 412,
};

class CComboDlg : public CDialog {
 public:
  int radio = 2;
  int listIndex = 1;
  CString dropText = "Mid";      // the first item starting with it is selected
  CString exactText = "Middle";  // only an item equal to it is selected
  CComboBox list;

 protected:
  BOOL OnInitDialog() override {
    // The lists are filled before the base call, which runs the first data exchange; with empty
    // lists there would be nothing to select.
    for (int id : {IDC_LIST, IDC_DROP, IDC_EXACT}) {
      // The combo boxes are created without CBS_SORT, so the indexes follow this order: Low 0,
      // Middle 1, Mid 2, High 3.
      for (const char* s : {"Low", "Middle", "Mid", "High"}) {
        SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
      }
    }
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    // The value is the zero-based position in the group, so 2 means the third button.
    DDX_Radio(pDX, IDC_R1, radio);
    DDX_Control(pDX, IDC_LIST, list);
    DDX_CBIndex(pDX, IDC_LIST, listIndex);
    DDX_CBString(pDX, IDC_DROP, dropText);
    DDX_CBStringExact(pDX, IDC_EXACT, exactText);
  }
};

class StandardControlsDdxTest : public MfcTest {};

TEST_F(StandardControlsDdxTest, RadioGroupAndComboBoxesRoundTrip) {
  // WS_GROUP on the first radio button opens the group and on the first combo box closes it;
  // DDX_Radio relies on these bounds to count positions.
  res::DialogTemplate tmpl = PopupTemplate({
      Item(IDC_R1, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "one"),
      Item(IDC_R2, "BUTTON", BS_AUTORADIOBUTTON, "two"),
      Item(IDC_R3, "BUTTON", BS_AUTORADIOBUTTON, "three"),
      Item(IDC_LIST, "COMBOBOX", CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP),
      Item(IDC_DROP, "COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP),
      Item(IDC_EXACT, "COMBOBOX", CBS_DROPDOWNLIST | WS_TABSTOP),
  });
  CComboDlg dlg;
  ASSERT_TRUE(dlg.CreateIndirect(&tmpl));

  EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_R1, IDC_R3), IDC_R3);
  EXPECT_EQ(dlg.list.GetCurSel(), 1);
  CString text;
  dlg.GetDlgItemAs<CComboBox>(IDC_DROP)->GetLBText(dlg.GetDlgItemAs<CComboBox>(IDC_DROP)->GetCurSel(), text);
  EXPECT_EQ(text, "Middle");  // "Mid" selects the first item that starts with it
  EXPECT_EQ(dlg.GetDlgItemAs<CComboBox>(IDC_EXACT)->GetCurSel(), 1);

  dlg.CheckRadioButton(IDC_R1, IDC_R3, IDC_R1);
  dlg.list.SetCurSel(3);
  dlg.GetDlgItemAs<CComboBox>(IDC_DROP)->SetCurSel(0);
  dlg.GetDlgItemAs<CComboBox>(IDC_EXACT)->SetCurSel(2);
  // Reads the controls back into the members: position 0 of the group, index 3, and the texts at
  // indexes 0 and 2, "Low" and "Mid".
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.radio, 0);
  EXPECT_EQ(dlg.listIndex, 3);
  EXPECT_EQ(dlg.dropText, "Low");
  EXPECT_EQ(dlg.exactText, "Mid");

  // No item equals this text, so the exact search finds nothing and the earlier selection of "Mid"
  // must stay.
  dlg.exactText = "Nothing like it";
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dlg.GetDlgItemAs<CComboBox>(IDC_EXACT)->GetCurSel(), 2);  // unchanged
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace mfctest
