/*
 * Looks resources up by id in the table's maps and returns a pointer to the stored entry, or
 * nullptr when there is none; the pointer is valid while that entry stays in its map.
 */
#include "platform/res/ResourceModel.h"

namespace res {

const DialogTemplate* ResourceTable::findDialog(int id) const {
  auto it = dialogs.find(id);
  return it == dialogs.end() ? nullptr : &it->second;
}

const std::string* ResourceTable::findString(UINT id) const {
  auto it = strings.find(id);
  return it == strings.end() ? nullptr : &it->second;
}

const Menu* ResourceTable::findMenu(int id) const {
  auto it = menus.find(id);
  return it == menus.end() ? nullptr : &it->second;
}

const Image* ResourceTable::findImage(ImageKind kind, int id) const {
  auto it = images.find({static_cast<int>(kind), id});
  return it == images.end() ? nullptr : &it->second;
}

}  // namespace res
