/*
 * Turns an X key symbol into the virtual key the model expects, or into a character when the US
 * layout has no key for it. Letters, digits and F1 to F12 are worked out by arithmetic, and the
 * rest are looked up in a constant table. Both lookups are free of state, and both use 0 for "no
 * match", so a symbol that virtualKey does not know can be offered to extraCharacter next.
 */
#include "platform/display/X11Keymap.h"

#include <X11/keysym.h>

#include "platform/user/WinUserConstants.h"

namespace plat::display {

namespace {

// One row of the table. Several symbols may share a virtual key, as Return and keypad Enter do, so
// the table is read from symbol to key and has no unique answer the other way.
struct KeyPair {
  unsigned long keysym;
  UINT vk;
};

// Keys that are not letters or digits. The shifted punctuation maps to the key that makes
// it on the US layout.
constexpr KeyPair kKeys[] = {
    {XK_BackSpace, VK_BACK},     {XK_Tab, VK_TAB},           {XK_ISO_Left_Tab, VK_TAB},
    {XK_Clear, VK_CLEAR},        {XK_Return, VK_RETURN},     {XK_KP_Enter, VK_RETURN},
    {XK_Pause, VK_PAUSE},        {XK_Scroll_Lock, VK_SCROLL}, {XK_Escape, VK_ESCAPE},
    {XK_Delete, VK_DELETE},      {XK_KP_Delete, VK_DELETE},  {XK_Home, VK_HOME},
    {XK_KP_Home, VK_HOME},       {XK_Left, VK_LEFT},         {XK_KP_Left, VK_LEFT},
    {XK_Up, VK_UP},              {XK_KP_Up, VK_UP},          {XK_Right, VK_RIGHT},
    {XK_KP_Right, VK_RIGHT},     {XK_Down, VK_DOWN},         {XK_KP_Down, VK_DOWN},
    {XK_Prior, VK_PRIOR},        {XK_KP_Prior, VK_PRIOR},    {XK_Next, VK_NEXT},
    {XK_KP_Next, VK_NEXT},       {XK_End, VK_END},           {XK_KP_End, VK_END},
    {XK_Insert, VK_INSERT},      {XK_KP_Insert, VK_INSERT},  {XK_Print, VK_SNAPSHOT},
    {XK_Help, VK_HELP},          {XK_Menu, VK_APPS},         {XK_Num_Lock, VK_NUMLOCK},
    {XK_Caps_Lock, VK_CAPITAL},  {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},         {XK_Meta_L, VK_MENU},       {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},       {XK_space, VK_SPACE},       {XK_KP_Space, VK_SPACE},
    {XK_KP_0, VK_NUMPAD0},       {XK_KP_1, VK_NUMPAD1},      {XK_KP_2, VK_NUMPAD2},
    {XK_KP_3, VK_NUMPAD3},       {XK_KP_4, VK_NUMPAD4},      {XK_KP_5, VK_NUMPAD5},
    {XK_KP_6, VK_NUMPAD6},       {XK_KP_7, VK_NUMPAD7},      {XK_KP_8, VK_NUMPAD8},
    {XK_KP_9, VK_NUMPAD9},       {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_semicolon, VK_OEM_1},    {XK_colon, VK_OEM_1},       {XK_equal, VK_OEM_PLUS},
    {XK_plus, VK_OEM_PLUS},      {XK_comma, VK_OEM_COMMA},   {XK_less, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},    {XK_underscore, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD},
    {XK_greater, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},       {XK_question, VK_OEM_2},
    {XK_grave, VK_OEM_3},        {XK_asciitilde, VK_OEM_3},  {XK_bracketleft, VK_OEM_4},
    {XK_braceleft, VK_OEM_4},    {XK_backslash, VK_OEM_5},   {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6}, {XK_braceright, VK_OEM_6},  {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    {XK_exclam, '1'},            {XK_at, '2'},               {XK_numbersign, '3'},
    {XK_dollar, '4'},            {XK_percent, '5'},          {XK_asciicircum, '6'},
    {XK_ampersand, '7'},         {XK_asterisk, '8'},         {XK_parenleft, '9'},
    {XK_parenright, '0'},
};

}  // namespace

// The ranges are tried before the table. Both letter cases land on the capital's code: XK_e is 4
// past XK_a, so it gives 'A' + 4, which is 'E', just as XK_E does.
UINT X11Keymap::virtualKey(unsigned long keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
  // This relies on the symbols and the virtual keys both running consecutively: XK_F5 is 4 past
  // XK_F1 and gives VK_F1 + 4, which is VK_F5. F13 and above fall through to the table, have no
  // row there and give 0.
  if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
  for (const KeyPair& k : kKeys) {
    if (k.keysym == keysym) return k.vk;
  }
  return 0;
}

// Where char is signed, the result is negative (0xE9 becomes -23), so test it against 0 and not
// with "> 0".
char X11Keymap::extraCharacter(unsigned long keysym) {
  // Latin-1 key symbols are the characters' own codes.
  if (keysym >= 0xA0 && keysym <= 0xFF) return static_cast<char>(keysym);
  return 0;
}

}  // namespace plat::display
