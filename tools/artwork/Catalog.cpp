/*
 * Builds the one table from which the artwork is generated, tying each resource id and name to an
 * output file, a pixel size and the functions that draw it. Three small builders fill the entries:
 * one for a single drawing, one for a drawing scaled down from a larger grid, and one for several
 * cells side by side that are later flattened against a key colour. The tool in main.cpp walks the
 * table in order to write the PNG and SVG files, print the resource lines or lay out the sheet. A
 * new drawing is left out of all three until it has an entry here.
 */
#include "tools/artwork/ArtPiece.h"
#include "tools/artwork/Drawings.h"

namespace art {

namespace {

// Image lists and menus mask their strips by a key colour; the cells are composed over the
// white of lists and menus so that their edges stay smooth there.
constexpr std::uint32_t kListKey = 0xFFFFFF;
// Unlike the lists' key, this differs from the white the cells are composed over, so solid white
// in a menu glyph keeps its exact value.
constexpr std::uint32_t kMenuKey = 0xFF00FF;
// PictureAdvanced paints its gear holes with this same number, so change both together. Flattening
// moves a solid pixel of exactly this colour to 0xECE9D9 so that it isn't taken for the key.
constexpr std::uint32_t kPageFace = 0xECE9D8;

// The single function becomes a one-cell list, so Draw gives it the whole width. The matte and
// scale stay at ArtPiece's defaults. The --rc output reads the third letter of the name, which is
// why IDB_CONNECTED_MARK is printed as a BITMAP although it is built here.
ArtPiece Icon(int id, const char* name, const char* file, int w, int h, DrawFn fn) {
  return {id, name, file, w, h, {fn}};
}

// The page bar's icons are drawn on a 32-unit grid and stored at 24 pixels: with the caption
// below them they fill the bar's slot without the two overlapping.
ArtPiece BarIcon(int id, const char* name, const char* file, DrawFn fn) {
  ArtPiece piece{id, name, file, 24, 24, {fn}};
  // The tile's edges at 2 and 30 land on 1.5 and 22.5. At full size the right edge would lie
  // beyond the 24-pixel cell and be clipped.
  piece.scale = 24.0 / 32.0;
  return piece;
}

// Faint pixels become key, and the rest are blended over under. The order of cells is their order
// in the image: CellKey, sixth in the site list, starts at 5 * 16 = 80 pixels.
ArtPiece Strip(int id, const char* name, const char* file, int cellW, int h, std::vector<DrawFn> cells,
               std::uint32_t key, std::uint32_t under) {
  // Counted before the vector is moved from below. Draw divides the width by the number of cells
  // to get back the cell width, so the list must not be empty; ten cells of 16 give 160.
  const int w = cellW * static_cast<int>(cells.size());
  return {id, name, file, w, h, std::move(cells), Matte::Key, key, under};
}

}  // namespace

// The table is built on the first call and lives until exit, so callers may keep pointers to its
// entries, as WriteSheet does.
const std::vector<ArtPiece>& Catalog() {
  static const std::vector<ArtPiece> pieces = {
      // notification area
      Icon(131, "IDI_SIGNAL_GOOD", "tray_signal_good", 16, 16, TraySignalGood),
      Icon(132, "IDI_SIGNAL_DISCONNECTED", "tray_disconnected", 16, 16, TrayDisconnected),
      Icon(159, "IDI_SIGNAL_NORMAL", "tray_signal_normal", 16, 16, TraySignalNormal),
      Icon(160, "IDI_SIGNAL_WEAK", "tray_signal_weak", 16, 16, TraySignalWeak),
      Icon(161, "IDI_SIGNAL_NO_ADAPTER", "tray_no_adapter", 16, 16, TrayNoAdapter),
      Icon(162, "IDI_SIGNAL_WEP_ERROR", "tray_wep_error", 16, 16, TrayWepError),
      // page bar
      BarIcon(136, "IDI_BAR_ADVANCED", "bar_advanced", BarAdvanced),
      BarIcon(137, "IDI_BAR_PROFILE", "bar_profile", BarProfile),
      BarIcon(141, "IDI_BAR_STATUS", "bar_status", BarStatus),
      BarIcon(272, "IDI_BAR_RADIO_ON", "bar_radio_on", BarRadioOn),
      BarIcon(273, "IDI_BAR_RADIO_OFF", "bar_radio_off", BarRadioOff),
      BarIcon(274, "IDI_BAR_WPS", "bar_wps", BarWps),
      BarIcon(280, "IDI_BAR_WMM", "bar_wmm", BarWmm),
      BarIcon(281, "IDI_BAR_11N", "bar_11n", Bar11n),
      BarIcon(282, "IDI_BAR_NETWORK", "bar_network", BarNetwork),
      BarIcon(289, "IDI_BAR_ABOUT", "bar_about", BarAbout),
      BarIcon(295, "IDI_BAR_HELP", "bar_help", BarHelp),
      BarIcon(302, "IDI_BAR_SCROLL_LEFT", "bar_scroll_left", BarScrollLeft),
      BarIcon(303, "IDI_BAR_SCROLL_RIGHT", "bar_scroll_right", BarScrollRight),
      BarIcon(305, "IDI_BAR_SSO", "bar_sso", BarSso),
      // controls
      Icon(171, "IDI_CHECK_OFF", "check_off", 16, 16, CheckOff),
      Icon(172, "IDI_CHECK_ON", "check_on", 16, 16, CheckOn),
      Icon(173, "IDI_RADIO_OFF", "radio_off", 16, 16, RadioOff),
      Icon(174, "IDI_RADIO_ON", "radio_on", 16, 16, RadioOn),
      Icon(185, "IDI_CREDENTIAL_USED", "credential_used", 16, 16, CredentialUsed),
      Icon(215, "IDI_DROP_ARROW", "drop_arrow", 16, 16, DropArrow),
      Icon(266, "IDI_CREDENTIAL", "credential", 16, 16, Credential),
      Icon(298, "IDI_MESSAGE_INFORMATION", "information", 32, 32, Information),
      Icon(300, "IDI_DRAWER_LESS", "drawer_less", 16, 8, DrawerLess),
      Icon(301, "IDI_DRAWER_MORE", "drawer_more", 16, 8, DrawerMore),
      // bitmaps
      Strip(167, "IDB_SITE_LIST", "site_list", 16, 24,
            {CellStation, CellAccessPoint, CellLetterA, CellLetterB, CellLetterG, CellKey,
             CellArrowBlue, CellArrowGrey, CellWps, CellLetterN},
            kListKey, kListKey),
      Strip(306, "IDB_PICTURE_ADVANCED", "picture_advanced", 120, 100, {PictureAdvanced}, kPageFace,
            kPageFace),
      Strip(308, "IDB_PICTURE_ADAPTER", "picture_adapter", 180, 110, {PictureAdapter}, kPageFace,
            kPageFace),
      Icon(311, "IDB_CONNECTED_MARK", "connected_mark", 13, 13, ConnectedMark),
      Strip(1134, "IDB_MENU_CIPHER", "menu_cipher", 16, 16, {MenuNone, MenuWep, MenuTkip, MenuAes},
            kMenuKey, kListKey),
      Strip(1135, "IDB_MENU_KEY1_FORMAT", "menu_key_format1", 16, 16, {MenuHex, MenuAscii}, kMenuKey,
            kListKey),
      Strip(1136, "IDB_MENU_KEY2_FORMAT", "menu_key_format2", 16, 16, {MenuHex, MenuAscii}, kMenuKey,
            kListKey),
      Strip(1137, "IDB_MENU_KEY3_FORMAT", "menu_key_format3", 16, 16, {MenuHex, MenuAscii}, kMenuKey,
            kListKey),
      Strip(1138, "IDB_MENU_KEY4_FORMAT", "menu_key_format4", 16, 16, {MenuHex, MenuAscii}, kMenuKey,
            kListKey),
      Strip(34001, "IDB_MENU_AUTH", "menu_auth", 16, 16,
            {MenuOpen, MenuShared, MenuWpa, MenuWpaPsk, MenuWpa2, MenuWpa2Psk}, kMenuKey, kListKey),
  };
  return pieces;
}

}  // namespace art
