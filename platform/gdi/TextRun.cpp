/*
 * Measures and draws one run of text by joining the DC's state to the shared text engine: the
 * engine supplies the width and glyph coverage, and the raster calls paint them in the DC's
 * colours. A DC without a font measures and draws as 0.
 */
#include "platform/gdi/TextRun.h"

#include "platform/gdi/Raster.h"
#include "platform/gdi/TextEngine.h"

namespace plat::gdi {

int RunWidth(const DeviceContext& dc, std::u32string_view text) {
  return dc.state.font ? TextEngine::get().width(*dc.state.font, text) : 0;
}

int DrawTextRun(DeviceContext& dc, Bitmap& target, const Region& visible, int x, int y,
                std::u32string_view text, const std::vector<std::pair<int, int>>& underline,
                bool underlineOnly) {
  if (!dc.state.font) return 0;
  const Font& font = *dc.state.font;
  const int w = TextEngine::get().width(font, text);
  const int h = font.metrics().height;
  // The background goes down before the glyphs; an underline-only pass skips it so that text
  // already drawn stays visible.
  if (dc.state.bkMode == OPAQUE && !underlineOnly) SolidFill(dc, target, visible, RECT{x, y, x + w, y + h}, dc.bkPixel());
  if (text.empty()) return 0;
  if (underlineOnly) {
    // Only the mnemonic underlines: render the run and keep the rows below the baseline
    // that the plain text leaves empty.
    Coverage with = TextEngine::get().render(font, text, underline);
    Coverage without = TextEngine::get().render(font, text);
    // The pixel-by-pixel comparison needs both coverages to have the same shape.
    if (with.width == without.width && with.height == without.height) {
      for (size_t i = 0; i < with.alpha.size(); ++i) with.alpha[i] = without.alpha[i] ? 0 : with.alpha[i];
    }
    DrawCoverage(target, visible, with, x, y, dc.textPixel());
    return w;
  }
  const Coverage cov = TextEngine::get().render(font, text, underline);
  DrawCoverage(target, visible, cov, x, y, dc.textPixel());
  return w;
}

}  // namespace plat::gdi
