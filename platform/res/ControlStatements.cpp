#include "platform/res/ControlStatements.h"

#include <strings.h>

namespace res {

namespace {

// Style bits, as the platform defines them.
constexpr DWORD kTabStop = 0x00010000, kGroup = 0x00020000, kBorder = 0x00800000;

// The resource compiler's documented defaults for each statement.
constexpr ControlStatement kStatements[] = {
    {"LTEXT", "STATIC", /*SS_LEFT*/ 0x0 | kGroup, ControlForm::Text, false},
    {"RTEXT", "STATIC", /*SS_RIGHT*/ 0x2 | kGroup, ControlForm::Text, false},
    {"CTEXT", "STATIC", /*SS_CENTER*/ 0x1 | kGroup, ControlForm::Text, false},
    {"PUSHBUTTON", "BUTTON", /*BS_PUSHBUTTON*/ 0x0 | kTabStop, ControlForm::Text, false},
    {"DEFPUSHBUTTON", "BUTTON", /*BS_DEFPUSHBUTTON*/ 0x1 | kTabStop, ControlForm::Text, false},
    {"PUSHBOX", "BUTTON", /*BS_PUSHBOX*/ 0xA | kTabStop, ControlForm::Text, false},
    {"CHECKBOX", "BUTTON", /*BS_CHECKBOX*/ 0x2 | kTabStop, ControlForm::Text, false},
    {"AUTOCHECKBOX", "BUTTON", /*BS_AUTOCHECKBOX*/ 0x3 | kTabStop, ControlForm::Text, false},
    {"STATE3", "BUTTON", /*BS_3STATE*/ 0x5 | kTabStop, ControlForm::Text, false},
    {"AUTO3STATE", "BUTTON", /*BS_AUTO3STATE*/ 0x6 | kTabStop, ControlForm::Text, false},
    {"RADIOBUTTON", "BUTTON", /*BS_RADIOBUTTON*/ 0x4 | kTabStop, ControlForm::Text, false},
    {"AUTORADIOBUTTON", "BUTTON", /*BS_AUTORADIOBUTTON*/ 0x9 | kTabStop, ControlForm::Text, false},
    {"GROUPBOX", "BUTTON", /*BS_GROUPBOX*/ 0x7, ControlForm::Text, false},
    {"EDITTEXT", "EDIT", /*ES_LEFT*/ 0x0 | kBorder | kTabStop, ControlForm::NoText, false},
    // A combo box takes the style it is given: its type bits cannot be combined with a default.
    {"COMBOBOX", "COMBOBOX", /*CBS_SIMPLE*/ 0x1 | kTabStop, ControlForm::NoText, true},
    {"LISTBOX", "LISTBOX", /*LBS_NOTIFY*/ 0x1 | kBorder, ControlForm::NoText, false},
    {"SCROLLBAR", "SCROLLBAR", /*SBS_HORZ*/ 0x0, ControlForm::NoText, false},
    {"ICON", "STATIC", /*SS_ICON*/ 0x3, ControlForm::Icon, false},
    {"CONTROL", "", 0x0, ControlForm::Generic, false},
};

}  // namespace

const ControlStatement* FindControlStatement(std::string_view keyword) {
  for (const ControlStatement& s : kStatements) {
    if (s.keyword.size() == keyword.size() &&
        strncasecmp(s.keyword.data(), keyword.data(), keyword.size()) == 0) {
      return &s;
    }
  }
  return nullptr;
}

}  // namespace res
