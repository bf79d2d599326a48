/*
 * Resolves a LOGFONTA into a Pango font description and a byte key that tells one font from
 * another. The constructor maps the face to a family, settles the em height, and only then builds
 * the description and the key, since both depend on the two. Metrics wait until first asked for;
 * the text engine then measures them and the font keeps the result.
 */
#include "platform/gdi/Font.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/TextEngine.h"

namespace plat::gdi {
namespace {

PangoFontDescription* Describe(const std::string& family, int em, int weight, bool italic) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, family.c_str());
  pango_font_description_set_absolute_size(d, static_cast<double>(em) * PANGO_SCALE);
  pango_font_description_set_weight(d, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

// The description's fields as bytes, then underline and strike-out.
std::string KeyOf(const PangoFontDescription* d, const LOGFONTA& lf) {
  const char* family = pango_font_description_get_family(d);
  std::string key = family ? family : "";
  const int numbers[] = {pango_font_description_get_size(d), static_cast<int>(pango_font_description_get_weight(d)),
                         static_cast<int>(pango_font_description_get_style(d)),
                         static_cast<int>(pango_font_description_get_size_is_absolute(d))};
  // The zero byte ends the variable-length family name, so it cannot run into the raw numbers
  // after it.
  key.push_back('\0');
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  // descriptionKey() cuts exactly two bytes off the end, so these two flags must stay last and one
  // byte each.
  key.push_back(lf.lfUnderline ? 'u' : '-');
  key.push_back(lf.lfStrikeOut ? 's' : '-');
  return key;
}

}  // namespace

Font::Font(const LOGFONTA& lf) : lf_(lf), em_(kDefaultEmHeight), desc_(nullptr) {
  lf_.lfFaceName[LF_FACESIZE - 1] = '\0';
  const std::string_view face(lf_.lfFaceName, strnlen(lf_.lfFaceName, LF_FACESIZE));
  family_ = (face.empty() && (lf_.lfPitchAndFamily & 0x03) == FIXED_PITCH) ? "Liberation Mono"
                                                                           : MapFaceName(face);
  const int weight = lf_.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(lf_.lfWeight, 100, 1000);
  if (lf_.lfHeight < 0) {
    em_ = static_cast<int>(-static_cast<long>(lf_.lfHeight));
  } else if (lf_.lfHeight > 0) {
    // A positive height is the cell (ascent + descent): find the em that gives that cell.
    Font probe(*this, 100);
    // The probe's constructor ignores lfHeight, so this does not recurse. If the cell at em 100 is
    // 115 pixels, a requested cell of 23 gives 23 * 100 / 115 = em 20.
    const int cell100 = TextEngine::get().measureFont(probe).height;
    em_ = cell100 > 0 ? std::max(1, static_cast<int>(std::lround(lf_.lfHeight * 100.0 / cell100))) : lf_.lfHeight;
  }
  // A zero height took neither branch and keeps kDefaultEmHeight.
  em_ = std::clamp(em_, 1, 1000);
  desc_ = Describe(family_, em_, weight, lf_.lfItalic != 0);
  key_ = KeyOf(desc_, lf_);
}

Font::Font(const Font& base, int em) : lf_(base.lf_), family_(base.family_), em_(em), desc_(nullptr) {
  const int weight = lf_.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(lf_.lfWeight, 100, 1000);
  desc_ = Describe(family_, em_, weight, lf_.lfItalic != 0);
  key_ = KeyOf(desc_, lf_);
}

Font::~Font() {
  if (desc_ != nullptr) pango_font_description_free(desc_);
}

const FontMetricsPx& Font::metrics() const {
  if (!metrics_) metrics_ = TextEngine::get().measureFont(*this);
  return *metrics_;
}

}  // namespace plat::gdi
