// skylet_artwork: draws the program's icons and bitmaps. The PNG files under res/images/ and
// their vector sources under res/images/src/ are its output and are kept in the repository;
// after changing a drawing, regenerate them with
//   ninja -C <build> skylet_artwork && <build>/tools/artwork/skylet_artwork res/images
// and add any new piece to res/skylet.rc and res/resource.h (--rc prints the lines);
// --sheet <png> draws every piece enlarged on one sheet for review.
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/artwork/ArtPiece.h"

namespace {

void Draw(const art::ArtPiece& piece, cairo_t* cr) {
  const int cellW = piece.width / static_cast<int>(piece.cells.size());
  for (size_t i = 0; i < piece.cells.size(); ++i) {
    cairo_save(cr);
    cairo_translate(cr, static_cast<double>(cellW) * static_cast<double>(i), 0);
    cairo_rectangle(cr, 0, 0, cellW, piece.height);
    cairo_clip(cr);
    cairo_scale(cr, piece.scale, piece.scale);
    piece.cells[i](cr);
    cairo_restore(cr);
  }
}

// Masked bitmaps have no alpha: faint pixels take the key colour, the others are composed
// over the matte, and a composed pixel that happens to equal the key is moved off it.
cairo_surface_t* Flatten(const art::ArtPiece& piece, cairo_surface_t* drawn) {
  cairo_surface_flush(drawn);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, piece.width, piece.height);
  const unsigned char* src = cairo_image_surface_get_data(drawn);
  unsigned char* dst = cairo_image_surface_get_data(out);
  const int srcStride = cairo_image_surface_get_stride(drawn), dstStride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < piece.height; ++y) {
    const auto* s = reinterpret_cast<const std::uint32_t*>(src + y * srcStride);
    auto* d = reinterpret_cast<std::uint32_t*>(dst + y * dstStride);
    for (int x = 0; x < piece.width; ++x) {
      const std::uint32_t p = s[x];
      const unsigned a = p >> 24;
      std::uint32_t c = piece.key;
      if (a >= 77) {
        c = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned pre = (p >> shift) & 0xFF, under = (piece.under >> shift) & 0xFF;
          c |= std::min(255u, pre + (under * (255 - a) + 127) / 255) << shift;
        }
        if (c == piece.key) c ^= 1;
      }
      d[x] = c;
    }
  }
  cairo_surface_mark_dirty(out);
  return out;
}

// The piece as its PNG holds it.
cairo_surface_t* Render(const art::ArtPiece& piece) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, piece.width, piece.height);
  cairo_t* cr = cairo_create(surface);
  Draw(piece, cr);
  cairo_destroy(cr);
  if (piece.matte != art::Matte::Key) return surface;
  cairo_surface_t* flat = Flatten(piece, surface);
  cairo_surface_destroy(surface);
  return flat;
}

bool WritePiece(const art::ArtPiece& piece, const std::string& dir) {
  cairo_surface_t* png = Render(piece);
  const std::string pngPath = dir + "/" + piece.file + ".png";
  const bool ok = cairo_surface_write_to_png(png, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(png);

  const std::string svgPath = dir + "/src/" + piece.file + ".svg";
  cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), piece.width, piece.height);
  cairo_t* vcr = cairo_create(svg);
  Draw(piece, vcr);
  cairo_destroy(vcr);
  cairo_surface_finish(svg);
  const bool svgOk = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(svg);
  if (!ok || !svgOk) std::fprintf(stderr, "skylet_artwork: cannot write %s\n", piece.file);
  return ok && svgOk;
}

// Every piece enlarged on the dialog face, for reviewing the set as a whole.
bool WriteSheet(const char* path) {
  constexpr int kWidth = 1280, kGap = 12;
  struct Placed {
    const art::ArtPiece* piece;
    int x, y, zoom;
  };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const art::ArtPiece& piece : art::Catalog()) {
    const int zoom = piece.width >= 100 ? 2 : 4;
    const int w = piece.width * zoom, h = piece.height * zoom;
    if (x + w + kGap > kWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    placed.push_back({&piece, x, y, zoom});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, y + rowHeight + kGap);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0xEC / 255.0, 0xE9 / 255.0, 0xD8 / 255.0);
  cairo_paint(cr);
  for (const Placed& p : placed) {
    cairo_surface_t* img = Render(*p.piece);
    cairo_save(cr);
    cairo_translate(cr, p.x, p.y);
    cairo_scale(cr, p.zoom, p.zoom);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(sheet, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(sheet);
  return ok;
}

}  // namespace

int Run(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--rc") == 0) {
    for (const art::ArtPiece& piece : art::Catalog()) {
      const bool icon = piece.matte == art::Matte::Alpha && piece.resourceName[2] == 'I';
      std::printf("#define %s %d\n", piece.resourceName, piece.id);
      std::printf("%-24s %-6s \"images/%s.png\"\n", piece.resourceName, icon ? "ICON" : "BITMAP", piece.file);
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--sheet") == 0) return WriteSheet(argv[2]) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: skylet_artwork <res/images folder> | --rc | --sheet <png>\n");
    return 2;
  }
  bool ok = true;
  for (const art::ArtPiece& piece : art::Catalog()) ok = WritePiece(piece, argv[1]) && ok;
  return ok ? 0 : 1;
}

int main(int argc, char** argv) {
  const int rc = Run(argc, argv);
  // Text in the drawings loads fonts; release the caches so leak checks see a clean exit.
  cairo_debug_reset_static_data();
  FcFini();
  return rc;
}
