/*
 * Copies flat resource rows into a ResourceTable: strings first, then dialogs with their slice of
 * the shared item rows, then menus, then images. Loading stops at the first inconsistent dialog or
 * menu row and keeps what was stored before it. Menu nesting is rebuilt from the row depths alone.
 * Text and image bytes are copied, so the finished table does not point back into the rows.
 */
#include "platform/res/CompiledRows.h"

#include <string>

namespace res::compiled {

namespace {

// A std::string must not be built from a null pointer, so a null column becomes an empty string.
std::string Text(const char* p) { return p != nullptr ? std::string(p) : std::string(); }

bool LoadMenus(std::span<const MenuRow> rows, ResourceTable& table) {
  Menu* menu = nullptr;
  std::vector<std::vector<MenuItem>*> path;  // path[d]: the list that depth d rows go into
  for (const MenuRow& row : rows) {
    if (row.depth < 0) {
      menu = &table.menus[row.menuId];
      menu->id = row.menuId;
      menu->items.clear();
      path.assign(1, &menu->items);
      continue;
    }
    // Rejects an item before the first menu row and a depth that skips a level: right after a
    // depth 0 row path has two entries, so depth 2 fails.
    if (menu == nullptr || static_cast<std::size_t>(row.depth) >= path.size()) return false;
    // Drops the lists deeper than this row. For depths 0, 1, 1, 0 path ends each pass with 2, 3,
    // 3, 2 entries.
    path.resize(static_cast<std::size_t>(row.depth) + 1);
    MenuItem item;
    item.id = row.id;
    item.text = Text(row.text);
    item.flags = row.flags;
    path.back()->push_back(std::move(item));
    // The push above may move the earlier siblings and so invalidate pointers to their children,
    // but the resize has already removed those from path.
    path.push_back(&path.back()->back().children);
  }
  return true;
}

}  // namespace

bool Load(const Program& program, ResourceTable& table) {
  for (const StringRow& row : program.strings) {
    table.strings[row.id] = std::string(row.text, row.length);
  }
  for (const DialogRow& row : program.dialogs) {
    // Compares by subtraction because firstItem + itemCount could wrap. With 10 items, a first of
    // 8 and a count of 3 fail, since 3 > 10 - 8.
    if (row.firstItem > program.items.size() ||
        row.itemCount > program.items.size() - row.firstItem) {
      return false;
    }
    DialogTemplate dlg;
    dlg.id = row.id;
    dlg.style = row.style;
    dlg.exStyle = row.exStyle;
    dlg.x = row.x;
    dlg.y = row.y;
    dlg.cx = row.cx;
    dlg.cy = row.cy;
    dlg.caption = Text(row.caption);
    dlg.fontFace = Text(row.fontFace);
    dlg.pointSize = row.pointSize;
    dlg.fontWeight = row.fontWeight;
    dlg.fontItalic = row.fontItalic;
    dlg.menuId = row.menuId;
    dlg.className = Text(row.className);
    for (const ItemRow& r : program.items.subspan(row.firstItem, row.itemCount)) {
      DialogItem item;
      item.id = r.id;
      item.className = Text(r.className);
      item.text = std::string(r.text, r.textLength);
      item.imageId = r.imageId;
      item.style = r.style;
      item.exStyle = r.exStyle;
      item.x = r.x;
      item.y = r.y;
      item.cx = r.cx;
      item.cy = r.cy;
      dlg.items.push_back(std::move(item));
    }
    table.dialogs[row.id] = std::move(dlg);
  }
  if (!LoadMenus(program.menus, table)) return false;
  for (const ImageRow& row : program.images) {
    Image image;
    image.id = row.id;
    image.kind = static_cast<ImageKind>(row.kind);
    image.fileName = Text(row.fileName);
    image.bytes.assign(row.bytes, row.bytes + row.size);
    table.images[{row.kind, row.id}] = std::move(image);
  }
  return true;
}

}  // namespace res::compiled
