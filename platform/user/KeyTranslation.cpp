/*
 * Turns a virtual key plus the Shift, Caps Lock and Ctrl state into one character. Letters and
 * numpad digits are computed from their key codes; the remaining keys come from a fixed table.
 */
#include "platform/user/KeyTranslation.h"

#include "platform/user/WinUserConstants.h"

namespace plat::wm {

namespace {

struct KeyChars {
  UINT vk;
  char plain;
  char shifted;
};

constexpr KeyChars kKeys[] = {
    {VK_SPACE, ' ', ' '},      {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},
    {VK_TAB, '\t', '\t'},      {VK_ESCAPE, 0x1B, 0x1B},   {'0', '0', ')'},
    {'1', '1', '!'},           {'2', '2', '@'},           {'3', '3', '#'},
    {'4', '4', '$'},           {'5', '5', '%'},           {'6', '6', '^'},
    {'7', '7', '&'},           {'8', '8', '*'},           {'9', '9', '('},
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'},   {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},  {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},      {VK_OEM_4, '[', '{'},      {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},      {VK_OEM_7, '\'', '"'},     {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'},   {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

}  // namespace

char CharForKey(UINT vk, bool shift, bool capsLock, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl wins over Shift and Caps Lock: Ctrl+C gives 'C' - 'A' + 1 = 3.
    if (control) return static_cast<char>(vk - 'A' + 1);
    // Shift and Caps Lock cancel out, so both together give lower case.
    bool upper = shift != capsLock;
    return static_cast<char>(upper ? vk : vk - 'A' + 'a');
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
  // With Ctrl held the table is skipped, so digits and punctuation make no character.
  if (control) return 0;
  for (const KeyChars& k : kKeys) {
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  }
  return 0;
}

}  // namespace plat::wm
