#include "platform/gdi/TextEngine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/gdi/AnsiText.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig and Pango keep their caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libharfbuzz\nleak:libgobject\n";
}
// A process that ends with them says nothing about it: its stderr is its own.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace plat::gdi {

struct TextEngine::Impl {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  cairo_font_options_t* options = nullptr;
  // Pango's context and font map are the engine's alone and are not made for two threads:
  // each call holds this for its whole work, so a thread that measures or draws text waits
  // only for another thread's text, not for GDI as a whole.
  std::recursive_mutex mutex;
  // Widths already measured, by font and text: a window measures the same captions and cells
  // on every repaint, and laying a text out is most of what drawing it costs.
  std::unordered_map<std::string, int> widths;
  // Metrics already measured, by font: every dialog, device context and control font asks
  // for them, and asking Pango for a font's metrics lays out its sample texts each time.
  std::unordered_map<std::string, FontMetricsPx> metrics;
  // Texts already rendered, by font, text and underlined ranges: a repaint draws the same
  // captions and cells again, and rendering a text is most of what painting it costs.
  std::unordered_map<std::string, Coverage> coverages;
  std::size_t coverageBytes = 0;
};

namespace {

constexpr std::size_t kKeptWidths = 8192;
constexpr std::size_t kKeptCoverageBytes = 4u << 20;

cairo_font_options_t* FixedOptions() {
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_subpixel_order(o, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
  return o;
}

// A layout of the text in the font; underline ranges are character indices.
PangoLayout* MakeLayout(PangoContext* context, const Font& font, std::u32string_view text,
                        const std::vector<std::pair<int, int>>& underline) {
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font.description());
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  const std::string utf8 = EncodeUtf8(text);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoAttrList* attrs = pango_attr_list_new();
  const LOGFONTA& lf = font.logFont();
  if (lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  for (auto [first, last] : underline) {
    first = std::clamp<int>(first, 0, static_cast<int>(text.size()));
    last = std::clamp<int>(last, first, static_cast<int>(text.size()));
    if (first == last) continue;
    PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    a->start_index = static_cast<guint>(EncodeUtf8(text.substr(0, first)).size());
    a->end_index = static_cast<guint>(EncodeUtf8(text.substr(0, last)).size());
    pango_attr_list_insert(attrs, a);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  return layout;
}

// A cache key built in memory of the thread's own, so that a lookup that finds its entry
// allocates nothing. A miss copies the key before it measures or draws, since that may build
// keys of its own (a font's metrics measure sample texts).
std::string& KeyScratch(std::string_view head) {
  thread_local std::string key;
  key.assign(head);
  return key;
}

void AppendChars(std::string& key, std::u32string_view text) {
  key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t));
}

}  // namespace

TextEngine& TextEngine::get() {
  static TextEngine engine;
  return engine;
}

TextEngine::TextEngine() : impl_(new Impl) {
  impl_->fontMap = pango_cairo_font_map_new();
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(impl_->fontMap), 96.0);
  impl_->context = pango_font_map_create_context(impl_->fontMap);
  impl_->options = FixedOptions();
  pango_cairo_context_set_font_options(impl_->context, impl_->options);
  pango_cairo_context_set_resolution(impl_->context, 96.0);
  pango_context_set_round_glyph_positions(impl_->context, TRUE);
}

FontMetricsPx TextEngine::measureFont(const Font& font) {
  std::lock_guard engine(impl_->mutex);
  std::string key(font.styledKey());
  {
    auto it = impl_->metrics.find(key);
    if (it != impl_->metrics.end()) return it->second;
  }
  FontMetricsPx m;
  PangoLayout* layout = MakeLayout(impl_->context, font, U"Xg", {});
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  m.height = logical.height;
  m.ascent = PANGO_PIXELS(pango_layout_get_baseline(layout));
  m.descent = m.height - m.ascent;
  g_object_unref(layout);
  m.emHeight = font.emHeight();
  m.internalLeading = std::max(0, m.height - m.emHeight);
  PangoFontMetrics* fm = pango_context_get_metrics(impl_->context, font.description(), nullptr);
  m.aveCharWidth = PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(fm));
  const int digit = PANGO_PIXELS(pango_font_metrics_get_approximate_digit_width(fm));
  pango_font_metrics_unref(fm);
  int widest = 0;
  for (char32_t c : std::u32string_view(U"WM@mw_%")) widest = std::max(widest, width(font, std::u32string(1, c)));
  m.maxCharWidth = widest;
  m.fixedPitch = width(font, U"i") == width(font, U"W");
  if (m.aveCharWidth <= 0) m.aveCharWidth = digit;
  impl_->metrics.emplace(std::move(key), m);
  return m;
}

int TextEngine::width(const Font& font, std::u32string_view text) {
  std::lock_guard engine(impl_->mutex);
  if (text.empty()) return 0;
  // What the layout's width depends on: the font's description and the characters.
  std::string& key = KeyScratch(font.descriptionKey());
  AppendChars(key, text);
  {
    auto it = impl_->widths.find(key);
    if (it != impl_->widths.end()) return it->second;
  }
  std::string stored = key;
  PangoLayout* layout = MakeLayout(impl_->context, font, text, {});
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  // A bound for programs that measure ever new texts (a clock, a counter).
  if (impl_->widths.size() >= kKeptWidths) impl_->widths.clear();
  impl_->widths.emplace(std::move(stored), logical.width);
  return logical.width;
}

Coverage TextEngine::render(const Font& font, std::u32string_view text,
                            const std::vector<std::pair<int, int>>& underline) {
  std::lock_guard engine(impl_->mutex);
  // What the pixels depend on: the font, the underlined ranges and the characters.
  std::string& key = KeyScratch(font.styledKey());
  const std::size_t ranges = underline.size();
  key.append(reinterpret_cast<const char*>(&ranges), sizeof ranges);
  for (const auto& range : underline) key.append(reinterpret_cast<const char*>(&range), sizeof range);
  AppendChars(key, text);
  {
    auto it = impl_->coverages.find(key);
    if (it != impl_->coverages.end()) return it->second;
  }
  std::string stored = key;
  Coverage c = renderNew(font, text, underline);
  // A bound for programs that draw ever new texts (a clock, a counter).
  if (impl_->coverageBytes + c.alpha.size() > kKeptCoverageBytes) {
    impl_->coverages.clear();
    impl_->coverageBytes = 0;
  }
  if (impl_->coverages.emplace(std::move(stored), c).second) impl_->coverageBytes += c.alpha.size();
  return c;
}

Coverage TextEngine::renderNew(const Font& font, std::u32string_view text,
                               const std::vector<std::pair<int, int>>& underline) {
  Coverage c;
  PangoLayout* layout = MakeLayout(impl_->context, font, text, underline);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Room for glyphs that reach outside their cell (italics, negative side bearings).
  const int left = std::max(0, -std::min(ink.x, logical.x));
  const int right = std::max(ink.x + ink.width, logical.x + logical.width);
  c.originX = left;
  c.width = std::max(1, left + right);
  c.height = std::max({1, logical.height, ink.y + ink.height});
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, c.width, c.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_font_options(cr, impl_->options);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_move_to(cr, left, 0);
  pango_cairo_show_layout(cr, layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  c.alpha.resize(static_cast<size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y) {
    std::copy_n(data + static_cast<size_t>(y) * stride, c.width, c.alpha.begin() + static_cast<size_t>(y) * c.width);
  }
  cairo_surface_destroy(surface);
  g_object_unref(layout);
  return c;
}

std::string TextEngine::resolvedFamily(const Font& font) {
  std::lock_guard engine(impl_->mutex);
  PangoFont* f = pango_font_map_load_font(impl_->fontMap, impl_->context, font.description());
  if (f == nullptr) return {};
  PangoFontDescription* d = pango_font_describe(f);
  std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "";
  pango_font_description_free(d);
  g_object_unref(f);
  return family;
}

}  // namespace plat::gdi
