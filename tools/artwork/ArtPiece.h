// One image of the program's resources as the artwork tool draws it: its resource id, the file
// it is written to, its size, and how transparency survives into the PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace art {

using DrawFn = void (*)(cairo_t* cr);

enum class Matte {
  Alpha,  // icons and alpha bitmaps: the PNG keeps the alpha channel
  Key,    // masked bitmaps: opaque, faint pixels become the key colour, the others are
          // composed over the matte colour (the background they are usually shown on)
};

struct ArtPiece {
  int id;
  const char* resourceName;  // the id's name in res/resource.h
  const char* file;          // under res/images/, without extension
  int width;
  int height;
  std::vector<DrawFn> cells;  // one cell: the whole image; several: a strip of equal cells
  Matte matte = Matte::Alpha;
  std::uint32_t key = 0;      // 0xRRGGBB, Matte::Key only
  std::uint32_t under = 0;    // 0xRRGGBB the matte colour, Matte::Key only
  double scale = 1.0;         // drawings are made on their own grid and scaled to the piece
};

// Every piece, in resource-id order within its group.
const std::vector<ArtPiece>& Catalog();

}  // namespace art
