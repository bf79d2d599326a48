// A logical font (LOGFONTA) and what it resolves to: the installed family the face name maps
// to, the character (em) height in pixels, and its metrics, measured once.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

typedef struct _PangoFontDescription PangoFontDescription;

namespace plat::gdi {

struct FontMetricsPx {
  int ascent = 0;
  int descent = 0;
  int height = 0;           // ascent + descent
  int internalLeading = 0;  // height - em height
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int emHeight = 0;
  bool fixedPitch = false;
};

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTA& lf);
  // The same font at another character height.
  Font(const Font& base, int emHeight);
  ~Font() override;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  DWORD type() const override { return OBJ_FONT; }

  const LOGFONTA& logFont() const { return lf_; }
  // The family asked of fontconfig for the face name.
  const std::string& family() const { return family_; }
  int emHeight() const { return em_; }
  int weight() const { return lf_.lfWeight == 0 ? FW_NORMAL : static_cast<int>(lf_.lfWeight); }
  PangoFontDescription* description() const { return desc_; }
  const FontMetricsPx& metrics() const;
  // Bytes that tell fonts apart in the caches of measured and drawn text: what the font's
  // pixels depend on (its description, underline and strike-out), and the part of it that
  // advance widths depend on (the description).
  std::string_view styledKey() const { return key_; }
  std::string_view descriptionKey() const { return std::string_view(key_).substr(0, key_.size() - 2); }

 private:
  LOGFONTA lf_;
  std::string family_;
  int em_;
  PangoFontDescription* desc_;
  std::string key_;
  mutable std::optional<FontMetricsPx> metrics_;
};

// The installed family a face name maps to (case-insensitive; unknown faces: the sans
// default).
const char* MapFaceName(std::string_view face);
// Default character height when a LOGFONT asks for 0.
inline constexpr int kDefaultEmHeight = 11;

}  // namespace plat::gdi
