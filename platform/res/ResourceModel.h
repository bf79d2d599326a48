// The program's resources as data: dialog templates, the string table, menus and images.
// They are written in res/*.rc (a text script) and compiled into the program at build time;
// the platform's loaders (LoadString, dialog creation, LoadMenu, LoadBitmap, LoadIcon) read
// them from here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace res {

struct DialogItem {
  int id = -1;                 // control id (IDC_STATIC is -1)
  std::string className;       // "BUTTON", "STATIC", "EDIT", "COMBOBOX", "LISTBOX",
                               // "SysListView32", "msctls_trackbar32", ... or a custom class
  std::string text;            // caption; for icons and bitmaps see imageId
  int imageId = 0;             // ICON / SS_BITMAP controls: the image resource id
  DWORD style = 0;             // full window style, WS_CHILD included
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string caption;
  std::string fontFace;        // DS_SETFONT
  int pointSize = 8;
  int fontWeight = 400;
  bool fontItalic = false;
  int menuId = 0;
  std::string className;       // empty: the dialog class
  std::vector<DialogItem> items;
};

struct MenuItem {
  int id = 0;                  // command id; 0 for popups and separators
  std::string text;            // "&Open" style; empty for separators
  UINT flags = 0;              // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...
  std::vector<MenuItem> children;  // for MF_POPUP
};

struct Menu {
  int id = 0;
  std::vector<MenuItem> items;
};

enum class ImageKind { Bitmap, Icon, Cursor };

struct Image {
  int id = 0;
  ImageKind kind = ImageKind::Bitmap;
  std::string fileName;              // as named in the script
  std::vector<std::uint8_t> bytes;   // the file's bytes (PNG)
};

// Everything the program carries, filled once from the compiled script.
class ResourceTable {
 public:
  // The program's table, compiled from res/*.rc; or the table a test installed.
  static const ResourceTable& get();
  // Makes get() return table (not owned) until called again with nullptr. For tests that
  // build dialogs from a script of their own (see ParseScript in ScriptParser.h).
  static void setForTesting(const ResourceTable* table);

  const DialogTemplate* findDialog(int id) const;
  const std::string* findString(UINT id) const;
  const Menu* findMenu(int id) const;
  const Image* findImage(ImageKind kind, int id) const;

  std::map<int, DialogTemplate> dialogs;
  std::map<UINT, std::string> strings;
  std::map<int, Menu> menus;
  std::map<std::pair<int, int>, Image> images;  // by (kind, id)
};

}  // namespace res
