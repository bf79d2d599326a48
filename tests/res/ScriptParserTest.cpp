/*
 * Checks the resource script parser by feeding it short scripts and comparing what lands in the
 * resource table, or the exact error text when parsing fails. Single-control and dialog header
 * cases go through one helper that wraps fragments in a dialog; the others call ParseScript on a
 * table of their own. Two parameterized suites carry the bulk cases: one maps a control statement
 * to its class and style word, the other maps a broken script to its message. Expected flags are
 * mostly written as numbers, so a wrong value in the parser's own name table cannot hide behind
 * the same name here.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/res/ScriptParser.h"
#include "tests/support/CaseName.h"

namespace {

// These bits are spelled out here and OR-ed into the expected words. For example kChild | kVisible
// | kGroup is 0x50020000, the style wanted for a plain LTEXT.
constexpr DWORD kChild = 0x40000000, kVisible = 0x10000000, kTabStop = 0x00010000,
                kGroup = 0x00020000, kBorder = 0x00800000, kVScroll = 0x00200000;

// Wraps the fragments in a dialog with id 100 and returns a copy, so the result outlives the local
// table. The head text goes straight before BEGIN and brings its own line ends. When the dialog is
// not found the result is a default DialogTemplate, and the callers' own checks then report the
// difference.
res::DialogTemplate ParseDialog(const std::string& controls, const std::string& head = "") {
  res::ResourceTable table;
  std::string error;
  std::string text = "100 DIALOGEX 0, 0, 200, 100\n" + head + "BEGIN\n" + controls + "\nEND\n";
  // EXPECT is needed here because the ASSERT macros return without a value, which does not compile
  // in a function that returns a DialogTemplate. A parse failure is therefore recorded with the
  // parser's message and the function carries on.
  EXPECT_TRUE(res::ParseScript(text, table, &error)) << error;
  const res::DialogTemplate* dlg = table.findDialog(100);
  return dlg != nullptr ? *dlg : res::DialogTemplate{};
}

// One row of the style table: a single control statement as written between BEGIN and END, and the
// window class and complete style word it must produce. The style is compared for equality, so an
// extra bit fails just as a missing one does.
struct ControlCase {
  const char* statement;
  const char* className;
  DWORD style;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ControlCase. It makes a case print as its statement instead of as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.statement; }

class ControlStatementTest : public ::testing::TestWithParam<ControlCase> {};

// Each row is parsed as the only control of a dialog. The size is asserted first because items[0]
// must not be read from an empty list.
TEST_P(ControlStatementTest, CreatesItsClassWithTheDefaultStyle) {
  const ControlCase& c = GetParam();
  res::DialogTemplate dlg = ParseDialog(c.statement);
  ASSERT_EQ(1u, dlg.items.size());
  EXPECT_EQ(c.className, dlg.items[0].className);
  // GoogleTest prints the integers in decimal; the streamed hex value makes the differing bits
  // readable.
  EXPECT_EQ(c.style, dlg.items[0].style) << std::hex << dlg.items[0].style;
}

// Child and visible, 0x50000000, is the base that every row starts from except those that take
// WS_VISIBLE away with NOT.
const DWORD kCV = kChild | kVisible;
// Worked example: EDITTEXT defaults to 0x50810000; ES_AUTOHSCROLL adds 0x80 and NOT WS_BORDER
// clears 0x00800000, leaving 0x50010080. A combo box differs: its default type 0x1 and the tab
// stop must give way to the given style. Merging 0x1 with CBS_DROPDOWN, 0x2, would give 0x3, which
// is CBS_DROPDOWNLIST, another kind of combo box. Statements also differ in shape: EDITTEXT,
// COMBOBOX and LISTBOX have no text, ICON may leave out its size, and CONTROL puts class and style
// before the coordinates, with the class quoted or bare.
INSTANTIATE_TEST_SUITE_P(
    Defaults, ControlStatementTest,
    ::testing::Values(
        ControlCase{"LTEXT \"a\", 1, 0, 0, 10, 8", "STATIC", kCV | kGroup | 0x0},
        ControlCase{"RTEXT \"a\", 1, 0, 0, 10, 8", "STATIC", kCV | kGroup | 0x2},
        ControlCase{"CTEXT \"a\", 1, 0, 0, 10, 8", "STATIC", kCV | kGroup | 0x1},
        ControlCase{"PUSHBUTTON \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x0},
        ControlCase{"DEFPUSHBUTTON \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x1},
        ControlCase{"CHECKBOX \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x2},
        ControlCase{"AUTOCHECKBOX \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x3},
        ControlCase{"RADIOBUTTON \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x4},
        ControlCase{"AUTORADIOBUTTON \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | kTabStop | 0x9},
        ControlCase{"GROUPBOX \"a\", 1, 0, 0, 10, 8", "BUTTON", kCV | 0x7},
        ControlCase{"EDITTEXT 1, 0, 0, 10, 8", "EDIT", kCV | kBorder | kTabStop},
        ControlCase{"COMBOBOX 1, 0, 0, 10, 8", "COMBOBOX", kCV | kTabStop | 0x1},
        ControlCase{"LISTBOX 1, 0, 0, 10, 8", "LISTBOX", kCV | kBorder | 0x1},
        ControlCase{"ICON 5, 1, 0, 0", "STATIC", kCV | 0x3},
        ControlCase{"CONTROL \"\", 1, \"SysListView32\", 0x1001, 0, 0, 10, 8", "SysListView32",
                    kCV | 0x1001},
        // a given style adds to the defaults; NOT removes (defaults included)
        ControlCase{"EDITTEXT 1, 0, 0, 10, 8, ES_AUTOHSCROLL | NOT WS_BORDER", "EDIT",
                    kCV | kTabStop | 0x80},
        ControlCase{"LTEXT \"a\", 1, 0, 0, 10, 8, NOT WS_VISIBLE", "STATIC", kChild | kGroup},
        ControlCase{"PUSHBUTTON \"a\", 1, 0, 0, 10, 8, WS_DISABLED | NOT WS_TABSTOP", "BUTTON",
                    kCV | 0x08000000},
        // a combo box takes the style it is given
        ControlCase{"COMBOBOX 1, 0, 0, 10, 8, CBS_DROPDOWN | WS_VSCROLL", "COMBOBOX",
                    kCV | kVScroll | 0x2},
        ControlCase{"CONTROL \"\", 1, BUTTON, BS_OWNERDRAW | NOT WS_VISIBLE, 0, 0, 10, 8",
                    "BUTTON", kChild | 0xB},
        ControlCase{"CONTROL \"\", 1, \"msctls_trackbar32\", TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, "
                    "0, 0, 10, 8", "msctls_trackbar32", kCV | kTabStop | 0x18}),
    testsupport::PrintedCaseName());

// Covers the fields that the style table leaves out. IDC_NAME comes from a #define in the body of
// the dialog, while IDC_STATIC is never defined in the script and so must be known to the parser
// itself. The last statement ends with one more number after the extended style, which has to be
// accepted.
TEST(ScriptParser, ControlFieldsTextIdGeometryAndExtendedStyle) {
  res::DialogTemplate dlg = ParseDialog(
      "#define IDC_NAME 1001\n"
      "LTEXT \"Name >>\", IDC_NAME, 7, 8, 50 + 10, 9 - 1, SS_NOPREFIX, WS_EX_TRANSPARENT\n"
      "ICON 300, IDC_STATIC, 1, 2, 16, 16\n"
      "CONTROL 167, -1, \"Static\", SS_BITMAP, 3, 4, 0, 0, WS_EX_CLIENTEDGE\n"
      "EDITTEXT 1002, -5, 0, 10, 8, ES_PASSWORD, WS_EX_STATICEDGE, 0\n");
  ASSERT_EQ(4u, dlg.items.size());
  const res::DialogItem& label = dlg.items[0];
  EXPECT_EQ(1001, label.id);
  // The operator characters stay plain text inside a quoted string.
  EXPECT_EQ("Name >>", label.text);
  EXPECT_EQ(7, label.x);
  EXPECT_EQ(8, label.y);
  // Coordinates are expressions: 50 + 10 gives 60 here, and 9 - 1 gives the 8 checked next.
  EXPECT_EQ(60, label.cx);
  EXPECT_EQ(8, label.cy);
  EXPECT_EQ(kCV | kGroup | 0x80, label.style);
  EXPECT_EQ(0x20u, label.exStyle);
  // IDC_STATIC must stay -1 and not turn into 65535.
  EXPECT_EQ(-1, dlg.items[1].id);
  // In an ICON statement the first number names the image and the second is the control id.
  EXPECT_EQ(300, dlg.items[1].imageId);
  // A number where CONTROL normally has its text is taken as an image id.
  EXPECT_EQ(167, dlg.items[2].imageId);
  // SS_BITMAP is 0xE. No group bit is expected, since CONTROL adds just child and visible, unlike
  // LTEXT.
  EXPECT_EQ(kCV | 0xE, dlg.items[2].style);
  EXPECT_EQ(0x200u, dlg.items[2].exStyle);
  // A leading minus is accepted in a coordinate, so controls may start left of the dialog's edge.
  EXPECT_EQ(-5, dlg.items[3].x);
  EXPECT_EQ(0x20000u, dlg.items[3].exStyle);
}

// The clauses between the dialog line and BEGIN are passed as the head, with an empty body. In the
// caption a doubled quote stands for one quote character, so the script text "Title ""x""" reads
// as Title "x".
TEST(ScriptParser, DialogHeader) {
  res::DialogTemplate dlg = ParseDialog(
      "", "STYLE DS_MODALFRAME | WS_POPUP\nEXSTYLE WS_EX_TOOLWINDOW\nCAPTION \"Title \"\"x\"\"\"\n"
          "FONT 9, \"Trebuchet MS\", 700, 1, 0\nMENU 251\nCLASS \"MyClass\"\n");
  EXPECT_EQ(200, dlg.cx);
  EXPECT_EQ(100, dlg.cy);
  EXPECT_EQ("Title \"x\"", dlg.caption);
  EXPECT_EQ("Trebuchet MS", dlg.fontFace);
  EXPECT_EQ(9, dlg.pointSize);
  EXPECT_EQ(700, dlg.fontWeight);
  // Set by the 1 that follows the weight 700 in the FONT clause.
  EXPECT_TRUE(dlg.fontItalic);
  EXPECT_EQ(251, dlg.menuId);
  EXPECT_EQ("MyClass", dlg.className);
  // a caption brings WS_CAPTION and a font DS_SETFONT, as the compiler adds them
  EXPECT_EQ(0x80u | 0x80000000u | 0x00C00000u | 0x40u, dlg.style);
  // WS_EX_TOOLWINDOW happens to share the number 0x80 with DS_MODALFRAME, but it belongs to the
  // separate extended word.
  EXPECT_EQ(0x80u, dlg.exStyle);
}

// Calls the parser directly because ParseDialog writes DIALOGEX with BEGIN and END, while this
// script needs the older DIALOG form and braces.
TEST(ScriptParser, DialogWithoutStyleHasTheDefaultPopupStyle) {
  res::ResourceTable table;
  std::string error;
  ASSERT_TRUE(res::ParseScript("7 DIALOG 1, 2, 3, 4\nFONT 8, \"Tahoma\"\n{\n}\n", table, &error)) << error;
  const res::DialogTemplate* dlg = table.findDialog(7);
  ASSERT_NE(nullptr, dlg);
  // Popup, border and system menu are the defaults, and the FONT clause adds DS_SETFONT, 0x40,
  // which together make 0x80880040.
  EXPECT_EQ(0x80000000u | 0x00800000u | 0x00080000u | 0x40u, dlg->style);
  // The FONT clause gives just a size and a face, so the weight falls back to 400, the normal
  // weight.
  EXPECT_EQ(400, dlg->fontWeight);
  EXPECT_EQ(1, dlg->x);
}

// Entries may separate id and text with a space or a comma, and the id may be an expression. The
// C++ literal doubles each backslash, so the parser sees \n as two characters and has to turn them
// into one newline itself.
TEST(ScriptParser, StringTableAndEscapes) {
  res::ResourceTable table;
  std::string error;
  const char* text =
      "#define IDS_BASE 2000\n"
      "STRINGTABLE\nBEGIN\n"
      "  1 \"plain\"\n"
      "  2, \"Adapter\\nStatus : Good (%s)\"\n"
      "  3 \"tab\\there\"\n"
      "  4 \"say \"\"hi\"\" and \\\"bye\\\"\"\n"
      "  5 \"back\\\\slash, kept \\q\"\n"
      "  6 \"\"\n"
      "  IDS_BASE + 1 \"from a symbol\"\n"
      "  7 \"\\x41\\101\"\n"
      "  8 L\"wide\"\n"
      "END\n";
  ASSERT_TRUE(res::ParseScript(text, table, &error)) << error;
  EXPECT_EQ("plain", *table.findString(1));
  EXPECT_EQ("Adapter\nStatus : Good (%s)", *table.findString(2));
  EXPECT_EQ("tab\there", *table.findString(3));
  EXPECT_EQ("say \"hi\" and \"bye\"", *table.findString(4));
  EXPECT_EQ("back\\slash, kept \\q", *table.findString(5));
  // An empty string is still an entry: the lookup gives a pointer to empty text, whereas the
  // missing id 9 below gives null.
  EXPECT_EQ("", *table.findString(6));
  EXPECT_EQ("from a symbol", *table.findString(2001));
  // Hexadecimal 41 and octal 101 are both 65, the letter A.
  EXPECT_EQ("AA", *table.findString(7));
  EXPECT_EQ("wide", *table.findString(8));
  EXPECT_EQ(nullptr, table.findString(9));
}

// Menus nest, so a POPUP becomes an item whose children hold the lines of its own block. Options
// may be separated by spaces, as in CHECKED GRAYED, or by commas, as in INACTIVE, HELP.
TEST(ScriptParser, Menus) {
  res::ResourceTable table;
  std::string error;
  const char* text =
      "251 MENU\nBEGIN\n"
      "  POPUP \"Type\"\n  BEGIN\n"
      "    MENUITEM \"Ad hoc\", 32878\n"
      "    MENUITEM \"Infrastructure\", 32877, CHECKED GRAYED\n"
      "    MENUITEM SEPARATOR\n"
      "    POPUP \"More\", GRAYED\n    BEGIN\n      MENUITEM \"&Deep\", 5, INACTIVE, HELP\n    END\n"
      "  END\nEND\n";
  ASSERT_TRUE(res::ParseScript(text, table, &error)) << error;
  const res::Menu* menu = table.findMenu(251);
  ASSERT_NE(nullptr, menu);
  ASSERT_EQ(1u, menu->items.size());
  // Refers into the table's own data, so the table must stay alive and unchanged while it is used.
  const res::MenuItem& popup = menu->items[0];
  EXPECT_EQ("Type", popup.text);
  EXPECT_EQ(0x10u, popup.flags);  // MF_POPUP
  ASSERT_EQ(4u, popup.children.size());
  EXPECT_EQ(32878, popup.children[0].id);
  EXPECT_EQ(0u, popup.children[0].flags);
  EXPECT_EQ(0x8u | 0x1u, popup.children[1].flags);  // MF_CHECKED | MF_GRAYED
  EXPECT_EQ(0x800u, popup.children[2].flags);       // MF_SEPARATOR
  // A nested popup keeps its own option beside the popup flag: 0x10 | 0x1 is 0x11.
  EXPECT_EQ(0x10u | 0x1u, popup.children[3].flags);
  ASSERT_EQ(1u, popup.children[3].children.size());
  EXPECT_EQ("&Deep", popup.children[3].children[0].text);
  // INACTIVE gives MF_DISABLED, 0x2, which is a different bit from the 0x1 of GRAYED; HELP gives
  // MF_HELP, 0x4000.
  EXPECT_EQ(0x2u | 0x4000u, popup.children[3].children[0].flags);
}

// Text in a branch that is not taken must be dropped before it is read as tokens, or the lone
// parenthesis and quote would raise an error. The same goes for the #error under #if 0.
TEST(ScriptParser, CommentsDirectivesAndConditionals) {
  res::ResourceTable table;
  std::string error;
  const char* text =
      "// a line comment\n"
      "/* a block\n   comment */ #define A 3 // after a comment, still a directive\n"
      "#define B (A * 4) | 0x100\n"
      "#ifdef A\n#define C 1\n#else\n#define C 2\n#endif\n"
      "#ifndef A\n this is skipped ( \" \n#endif\n"
      "#if 0\n#error never\n#endif\n"
      "#undef A\n"
      "#ifdef A\n#define D 9\n#endif\n"
      "STRINGTABLE { B \"b\" C \"c\" }\n";
  ASSERT_TRUE(res::ParseScript(text, table, &error)) << error;
  // With A as 3, (A * 4) | 0x100 is 0xC | 0x100, or 0x10C. A is undefined again before B is used,
  // so the value of B has to be settled when it is defined.
  EXPECT_NE(nullptr, table.findString(0x10C));
  // Id 1 shows that C came from the #ifdef branch; the #else branch would have stored this string
  // under 2.
  EXPECT_NE(nullptr, table.findString(1));
}

TEST(ScriptParser, IncludesAndImagesComeFromTheSources) {
  // Static storage lets the lambda below use the array without capturing it. These twelve bytes
  // are no complete image, yet the parser must accept them.
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  res::ScriptSources sources;
  sources.name = "app.rc";
  sources.readInclude = [](const std::string& name, std::string& text) {
    if (name != "resource.h") return false;
    text = "#define IDB_LOGO 167\n#define IDI_TRAY 132\n";
    return true;
  };
  sources.readFile = [](const std::string& name, std::vector<std::uint8_t>& bytes) {
    if (name == "images/logo.png" || name == "images/tray.png") {
      bytes.assign(std::begin(kPng), std::end(kPng));
      return true;
    }
    if (name == "images/fake.png") {
      // The name ends in .png but the content does not match, so the check has to look at the
      // bytes.
      bytes = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0};
      return true;
    }
    return false;
  };
  res::ResourceTable table;
  std::string error;
  ASSERT_TRUE(res::ParseScript("#include \"resource.h\"\nIDB_LOGO BITMAP \"images/logo.png\"\n"
                               "IDI_TRAY ICON \"images/tray.png\"\n",
                               table, &error, sources))
      << error;
  // The id 167 is known just from the included text, so finding the image also proves that the
  // include's symbols reach the script.
  const res::Image* logo = table.findImage(res::ImageKind::Bitmap, 167);
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ("images/logo.png", logo->fileName);
  EXPECT_EQ(sizeof kPng, logo->bytes.size());
  EXPECT_NE(nullptr, table.findImage(res::ImageKind::Icon, 132));
  // Images are looked up by kind and id together: 132 exists as an icon, not as a bitmap.
  EXPECT_EQ(nullptr, table.findImage(res::ImageKind::Bitmap, 132));

  // The failing scripts get a separate table, while error is reused and must hold just the newest
  // message each time.
  res::ResourceTable other;
  EXPECT_FALSE(res::ParseScript("\n1 BITMAP \"images/missing.png\"\n", other, &error, sources));
  EXPECT_EQ("app.rc(2): cannot open image file 'images/missing.png'", error);
  EXPECT_FALSE(res::ParseScript("1 BITMAP \"images/fake.png\"\n", other, &error, sources));
  EXPECT_EQ("app.rc(1): 'images/fake.png' is not a PNG file", error);
  // an error inside an included file names that file and its line
  sources.readInclude = [](const std::string&, std::string& text) {
    text = "#define OK 1\n#define BAD (1 +\n";
    return true;
  };
  EXPECT_FALSE(res::ParseScript("#include \"ids.h\"\n", other, &error, sources));
  EXPECT_EQ("ids.h(2): expected a value", error);
}

// With no sources given, even a path that exists on many systems must be reported as not openable,
// since the parser may not fall back to the file system. The messages then use the name "script".
TEST(ScriptParser, WithoutSourcesNoFileIsRead) {
  res::ResourceTable table;
  std::string error;
  EXPECT_FALSE(res::ParseScript("#include \"/etc/passwd\"\n", table, &error));
  EXPECT_EQ("script(1): cannot open include file '/etc/passwd'", error);
  EXPECT_FALSE(res::ParseScript("1 ICON \"x.png\"", table, &error));
}

// A script that must fail and the entire message expected for it, including the file name and line
// prefix.
struct ErrorCase {
  const char* text;
  const char* message;
};

// Prints the message instead of the script, as it is one line and tells what the case is about.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.message; }

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Every case starts with an empty table and error text, so the message can come from this script
// alone.
TEST_P(ScriptErrorTest, ReportsTheLine) {
  res::ResourceTable table;
  std::string error;
  EXPECT_FALSE(res::ParseScript(GetParam().text, table, &error));
  EXPECT_EQ(GetParam().message, error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptErrorTest,
    ::testing::Values(
        ErrorCase{"STRINGTABLE\nBEGIN\n  1 \"open\n END", "script(3): unterminated string"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND", "script(4): string id 1 defined twice"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 1 \"a\"\n", "script(4): STRINGTABLE without END"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND", "script(3): string id out of range (0..65535)"},
        ErrorCase{"\n\n5 DIALOGEX 0, 0, 10\nBEGIN\nEND", "script(4): expected ','"},
        ErrorCase{"5 DIALOGEX 0,0,1,1\nBEGIN\n  LTEXT \"a\", 1, 0, 0, 10\nEND",
                  "script(4): expected ','"},
        ErrorCase{"5 DIALOGEX 0,0,1,1\nBEGIN\n  BUTTONX \"a\", 1, 0, 0, 1, 1\nEND",
                  "script(3): unknown control statement 'BUTTONX'"},
        ErrorCase{"5 DIALOGEX 0,0,1,1\nBEGIN\n  EDITTEXT 1, 0, 0, 1, 1, ES_NOSUCH\nEND",
                  "script(3): undefined symbol 'ES_NOSUCH'"},
        ErrorCase{"5 DIALOGEX 0,0,40000,1\nBEGIN\nEND", "script(1): coordinate out of range"},
        ErrorCase{"5 DIALOGEX 0,0,1,1\nBEGIN\nEND\n5 DIALOG 0,0,1,1\nBEGIN\nEND",
                  "script(4): dialog 5 defined twice"},
        ErrorCase{"5 DIALOGEX 0,0,1,1\nBEGIN\n", "script(3): dialog without END"},
        ErrorCase{"IDD_MISSING DIALOGEX 0,0,1,1\nBEGIN\nEND", "script(1): undefined symbol 'IDD_MISSING'"},
        ErrorCase{"0 MENU\nBEGIN\nEND", "script(1): resource id out of range (1..65535)"},
        ErrorCase{"5 WINDOW 0,0,1,1", "script(1): unknown resource type 'WINDOW'"},
        ErrorCase{"5", "script(1): resource type missing after id"},
        ErrorCase{"5 MENU\nBEGIN\n  MENUITEM \"a\" 1\nEND", "script(3): expected ','"},
        ErrorCase{"5 MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND", "script(3): expected a menu option"},
        ErrorCase{"5 MENU\nBEGIN\n  ITEM \"a\", 1\nEND", "script(3): expected MENUITEM, POPUP or END"},
        ErrorCase{"/* never closed\n\n", "script(1): unterminated comment"},
        ErrorCase{"\n#define X 1 / 0\n", "script(2): division by zero"},
        ErrorCase{"#define F(x) x\n", "script(1): macros with parameters are not supported"},
        ErrorCase{"\n#ifdef X\n", "script(3): #if without #endif"},
        ErrorCase{"#endif\n", "script(1): #endif without #if"},
        ErrorCase{"#error stop\n", "script(1): unknown directive '#error'"},
        ErrorCase{"\n\n 5 @", "script(3): unexpected character '@'"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 0x \"a\"\nEND", "script(3): hexadecimal number without digits"},
        ErrorCase{"STRINGTABLE\nBEGIN\n 99999999999 \"a\"\nEND", "script(3): number does not fit in 32 bits"},
        ErrorCase{"#define X ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1",
                  "script(1): expression nested too deeply"}),
    testsupport::PrintedCaseName());

// Expressions use 32-bit words that drop the overflow, and signed fields read the result as
// negative where needed: -1 * 4 must arrive as -4 in x. The second string id begins with a
// parenthesis right after the first string, so the parser has to see a new entry there.
TEST(ScriptParser, ArithmeticIsOnThirtyTwoBitWords) {
  res::ResourceTable table;
  std::string error;
  ASSERT_TRUE(res::ParseScript("#define BIG 0xFFFFFFFF * 0xFFFFFFFF\n"  // wraps to 1
                               "STRINGTABLE BEGIN BIG \"one\" (0x10000 + 2) & 0xFFFF \"two\" END\n"
                               "5 DIALOGEX -1 * 4, 0, 2 * 3, 8 / 2 BEGIN END\n",
                               table, &error))
      << error;
  EXPECT_NE(nullptr, table.findString(1));
  // 0x10000 + 2 is 0x10002, and the mask 0xFFFF leaves 2. Without the mask the id would be above
  // 65535 and be refused.
  EXPECT_NE(nullptr, table.findString(2));
  const res::DialogTemplate* dlg = table.findDialog(5);
  ASSERT_NE(nullptr, dlg);
  EXPECT_EQ(-4, dlg->x);
  EXPECT_EQ(6, dlg->cx);
  EXPECT_EQ(4, dlg->cy);
}

// Lower-case stringtable, begin and end work as keywords, while es_readonly must not match the
// built-in ES_READONLY.
TEST(ScriptParser, KeywordsAreCaseInsensitiveSymbolsAreNot) {
  res::ResourceTable table;
  std::string error;
  ASSERT_TRUE(res::ParseScript("stringtable begin 1 \"a\" end\n", table, &error)) << error;
  EXPECT_FALSE(res::ParseScript("5 DIALOGEX 0,0,1,1 BEGIN EDITTEXT 1,0,0,1,1, es_readonly END",
                                table, &error));
  EXPECT_EQ("script(1): undefined symbol 'es_readonly'", error);
}

}  // namespace
