// Resource ids of the program: dialog templates and the controls they carry. String ids are
// written as numbers in the string table, where each one is listed with its text.

// dialog templates
#define IDD_HIDE_DIALOG 130
#define IDD_MAIN_DIALOG 102
#define IDD_PAGE_HOST 147
#define IDD_SELECT_CARD 163
#define IDD_MESSAGE_BOX 249
#define IDD_PAGE_ABOUT 136

// menus
#define IDR_TRAY_MENU_SHORT 148
#define IDR_TRAY_MENU 150

// commands
#define ID_TRAY_OPEN 32771
#define ID_TRAY_EXIT 32772
#define ID_TRAY_HIDE 32894
#define ID_TRAY_PROFILE_LIST 32904

// icons referred to by templates
#define IDI_MESSAGE_INFORMATION 298

// main window: invisible statics that mark places, and the drawer button
#define IDC_MORE_LESS 1329
#define IDC_LOWER_FRAME 1330
#define IDC_UPPER_FRAME 1331
#define IDC_LEFT_ARROW_PLACE 1340
#define IDC_RIGHT_ARROW_PLACE 1341
#define IDC_FIRST_BUTTON_PLACE 1342

// card selection
#define IDC_CARD_COMBO 1094
#define IDC_CARD_DESCRIPTION 1095
#define IDC_CARD_HARDWARE_ID 1097
#define IDC_CARD_LOCATION 1098
#define IDC_CARD_MANUFACTURER 1099

// message box
#define IDC_MESSAGE_TEXT 3216

// About page: label and value of each row
#define IDC_ABOUT_UTILITY_LABEL 1173
#define IDC_ABOUT_UTILITY_VERSION 1053
#define IDC_ABOUT_UTILITY_DATE_LABEL 1174
#define IDC_ABOUT_UTILITY_DATE 1056
#define IDC_ABOUT_DRIVER_LABEL 1175
#define IDC_ABOUT_DRIVER_VERSION 1052
#define IDC_ABOUT_DRIVER_DATE_LABEL 1176
#define IDC_ABOUT_DRIVER_DATE 1055
#define IDC_ABOUT_EEPROM_LABEL 1177
#define IDC_ABOUT_EEPROM_VERSION 1057
#define IDC_ABOUT_FIRMWARE_LABEL 3180
#define IDC_ABOUT_FIRMWARE_VERSION 1058
#define IDC_ABOUT_MAC_LABEL 1178
#define IDC_ABOUT_MAC_ADDRESS 3059
#define IDC_ABOUT_COUNTRY_LABEL 1365
#define IDC_ABOUT_COUNTRY 1367
#define IDC_ABOUT_COPYRIGHT 1085
#define IDC_ABOUT_WEB 3063

// icons: notification-area states (16 x 16)
#define IDI_SIGNAL_GOOD 131
#define IDI_SIGNAL_DISCONNECTED 132
#define IDI_SIGNAL_NORMAL 159
#define IDI_SIGNAL_WEAK 160
#define IDI_SIGNAL_NO_ADAPTER 161
#define IDI_SIGNAL_WEP_ERROR 162

// icons: page bar buttons (32 x 32)
#define IDI_BAR_ADVANCED 136
#define IDI_BAR_PROFILE 137
#define IDI_BAR_STATUS 141
#define IDI_BAR_RADIO_ON 272
#define IDI_BAR_RADIO_OFF 273
#define IDI_BAR_WPS 274
#define IDI_BAR_WMM 280
#define IDI_BAR_11N 281
#define IDI_BAR_NETWORK 282
#define IDI_BAR_ABOUT 289
#define IDI_BAR_HELP 295
#define IDI_BAR_SCROLL_LEFT 302
#define IDI_BAR_SCROLL_RIGHT 303
#define IDI_BAR_SSO 305

// icons: control images (16 x 16; drawer chevrons 16 x 8)
#define IDI_CHECK_OFF 171
#define IDI_CHECK_ON 172
#define IDI_RADIO_OFF 173
#define IDI_RADIO_ON 174
#define IDI_CREDENTIAL_USED 185
#define IDI_DROP_ARROW 215
#define IDI_CREDENTIAL 266
#define IDI_DRAWER_LESS 300
#define IDI_DRAWER_MORE 301

// bitmaps: image strips (16-pixel cells), page pictures, the tray menu's connected mark
#define IDB_SITE_LIST 167
#define IDB_PICTURE_ADVANCED 306
#define IDB_PICTURE_ADAPTER 308
#define IDB_CONNECTED_MARK 311
#define IDB_MENU_CIPHER 1134
#define IDB_MENU_KEY1_FORMAT 1135
#define IDB_MENU_KEY2_FORMAT 1136
#define IDB_MENU_KEY3_FORMAT 1137
#define IDB_MENU_KEY4_FORMAT 1138
#define IDB_MENU_AUTH 34001
