/*
 * Builds the dialog template by copying a constant table of controls into the resource model's
 * items, after setting the frame and font. The table's order carries meaning: it becomes the order
 * of creation, which sets the tab order and ties a label's access key to the field after it.
 * Positions are fixed, so moving or resizing one control means checking its neighbours and the
 * dialog's own size.
 */
#include "platform/comdlg/FileOpenTemplate.h"

#include "platform/comdlg/FileDialogIds.h"
#include "platform/user/User.h"

namespace comdlg {

namespace {

struct ItemLayout {
  int id;
  const char* className;
  const char* text;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
};

// Without WS_VISIBLE a control would be created but not shown.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// In dialog units, in tab order. The labels sit 2 units below the top of the field they
// name so their text lines up with the field's.
const ItemLayout kItems[] = {
    {kLookInLabelId, "STATIC", "Look in:", kChild | SS_LEFT, 0, 7, 10, 40, 8},
    {kLookInId, "EDIT", "", kChild | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 0,
     52, 8, 186, 12},
    {kUpButtonId, "BUTTON", "&Up", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 242, 7, 40, 14},
    {kListId, "LISTBOX", "",
     kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
         LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     0, 7, 26, 275, 112},
    {kFileNameLabelId, "STATIC", "File &name:", kChild | SS_LEFT, 0, 7, 148, 50, 8},
    {kFileNameId, "EDIT", "", kChild | WS_TABSTOP | WS_BORDER | ES_LEFT | ES_AUTOHSCROLL, 0,
     60, 146, 160, 12},
    {kTypeLabelId, "STATIC", "Files of &type:", kChild | SS_LEFT, 0, 7, 166, 50, 8},
    {kTypeComboId, "COMBOBOX", "", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 60,
     164, 160, 70},
    {IDOK, "BUTTON", "&Open", kChild | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 0, 229, 145,
     53, 14},
    {IDCANCEL, "BUTTON", "Cancel", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 229, 163, 53, 14},
};

}  // namespace

res::DialogTemplate FileOpenTemplate::Make(const std::string& caption) {
  res::DialogTemplate t;
  // DS_SETFONT makes the face and size below count, and DS_CENTER places the dialog, so no
  // position is set here.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
  // The list ends at 7 + 275 = 282 and Cancel at 163 + 14 = 177, which leaves a margin of 7 on the
  // right and at the bottom.
  t.cx = 289;
  t.cy = 184;
  t.caption = caption;
  t.fontFace = "MS Shell Dlg";
  t.pointSize = 8;
  for (const ItemLayout& place : kItems) {
    res::DialogItem item;
    item.id = place.id;
    item.className = place.className;
    item.text = place.text;
    item.style = place.style;
    item.exStyle = place.exStyle;
    item.x = place.x;
    item.y = place.y;
    item.cx = place.cx;
    item.cy = place.cy;
    t.items.push_back(item);
  }
  return t;
}

}  // namespace comdlg
