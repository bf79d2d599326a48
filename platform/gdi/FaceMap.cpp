// Face names of the platform mapped to the fonts installed with the program (Liberation,
// metric-compatible with the core faces, and DejaVu). The dialog faces go to Liberation Sans:
// at 8 pt its dialog base units come out at 6 x 13 like the originals, so dialog layouts and
// their text fit the same way. Verdana's wide design matches DejaVu Sans (a Vera descendant).
#include <strings.h>

#include <string_view>

#include "platform/gdi/Font.h"

namespace plat::gdi {
namespace {

struct FaceMapping {
  const char* face;
  const char* family;
};

constexpr FaceMapping kFaces[] = {
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Trebuchet MS", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Lucida Console", "Liberation Mono"},
    {"Fixedsys", "Liberation Mono"},
    {"Terminal", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Georgia", "Liberation Serif"},
    {"Liberation Sans", "Liberation Sans"},
    {"Liberation Serif", "Liberation Serif"},
    {"Liberation Mono", "Liberation Mono"},
    {"DejaVu Sans", "DejaVu Sans"},
    {"DejaVu Sans Mono", "DejaVu Sans Mono"},
    {"DejaVu Serif", "DejaVu Serif"},
};

}  // namespace

const char* MapFaceName(std::string_view face) {
  for (const FaceMapping& m : kFaces) {
    if (face.size() == std::char_traits<char>::length(m.face) &&
        strncasecmp(face.data(), m.face, face.size()) == 0) {
      return m.family;
    }
  }
  return "Liberation Sans";
}

}  // namespace plat::gdi
