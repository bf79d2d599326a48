// The form in which the resource compiler writes a table into C++ source: flat rows of plain
// data, turned into a ResourceTable once at start-up. Only the compiler's output and the loader
// use these.
#pragma once

#include <cstddef>
#include <span>

#include "platform/res/ResourceModel.h"

namespace res::compiled {

struct StringRow {
  UINT id;
  const char* text;
  std::size_t length;
};

struct ItemRow {
  int id;
  const char* className;
  const char* text;
  std::size_t textLength;
  int imageId;
  DWORD style, exStyle;
  short x, y, cx, cy;
};

struct DialogRow {
  int id;
  DWORD style, exStyle;
  short x, y, cx, cy;
  const char* caption;
  const char* fontFace;
  int pointSize, fontWeight;
  bool fontItalic;
  int menuId;
  const char* className;
  std::size_t firstItem, itemCount;  // a range of the item rows
};

// Menus in pre-order: a row of depth -1 starts menu `menuId`; depth 0 rows are its items,
// depth n + 1 rows the children of the nearest preceding depth n popup.
struct MenuRow {
  int menuId;
  int depth;
  int id;
  const char* text;
  UINT flags;
};

struct ImageRow {
  int id;
  int kind;  // ImageKind
  const char* fileName;
  const unsigned char* bytes;
  std::size_t size;
};

struct Program {
  std::span<const StringRow> strings;
  std::span<const DialogRow> dialogs;
  std::span<const ItemRow> items;
  std::span<const MenuRow> menus;
  std::span<const ImageRow> images;
};

// Fills table from the rows; false (and table partly filled) when the rows are inconsistent.
bool Load(const Program& program, ResourceTable& table);

// Defined by the generated source of the program's resources (library skylet_resources).
const Program& ProgramRows();

}  // namespace res::compiled
