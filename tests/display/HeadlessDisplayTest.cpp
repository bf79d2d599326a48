/*
 * Checks the headless display's screenshots and composed images, the screenshot writer's file
 * rules, and which display kind starts for a given request and environment. The main fixture runs
 * on virtual time: it shows windows, lets them paint, moves the clock by exact milliseconds and
 * then looks at the files, the images or the revision counter. The writer is tested through its
 * static functions, on its own, and through displays that live for one block. Clock mode,
 * installed display, thread queue and environment are shared by the whole process, so tests that
 * change them put them back, and a display is uninstalled before it is destroyed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/ScreenshotWriter.h"
#include "sim/core/Clock.h"
#include "tests/display/DisplayTestSupport.h"

namespace {

using displaytest::MakeWindow;
using displaytest::TempFolder;
using plat::display::HeadlessDisplay;
using plat::display::HeadlessOptions;

constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr COLORREF kBlue = RGB(20, 40, 220);
// Leaves out WS_VISIBLE, so that a test can also make a window that starts hidden.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The client's centre in a composed image of hwnd.
COLORREF ClientCentre(const plat::RgbaImage& image, HWND hwnd) {
  RECT wr, cr;
  GetWindowRect(hwnd, &wr);
  GetClientRect(hwnd, &cr);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // The image starts at the window's outer corner, but the client lies inside the frame, so its
  // offset is added first. If the window is at (100, 100) and its client starts at (103, 122), the
  // offset is (3, 22). The position is read now, so the window must still exist and must not have
  // moved since the image was taken.
  return image.pixel(origin.x - wr.left + cr.right / 2, origin.y - wr.top + cr.bottom / 2);
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Virtual before the display is built, so that nothing the display times starts on real time.
    sim::Clock::get().setVirtual();
    HeadlessOptions options;
    options.screenshotFolder = folder_.path() + "/shots";
    // A window has to stay shown this long before its picture is written; the steps of 499, 1 and
    // 100 ms in the tests are measured against it.
    options.settleMs = 500;
    display_ = std::make_unique<HeadlessDisplay>(options);
    plat::SetDisplay(display_.get());
  }
  void TearDown() override {
    // Windows go first, while the display is still installed to hear of it. A handle the test
    // destroyed itself is still in the list; destroying it again merely fails.
    for (HWND w : windows_) DestroyWindow(w);
    // Uninstalled before the reset, so the platform never holds a pointer to a deleted display.
    plat::SetDisplay(nullptr);
    display_.reset();
    plat::ReleaseThreadQueue();
    sim::Clock::get().setReal();
  }
  HWND make(const char* caption, COLORREF color, DWORD style = kDialogStyle | WS_VISIBLE) {
    // The outer size is 240 x 160, which the PNG test expects.
    HWND w = MakeWindow(caption, style, RECT{100, 100, 340, 260}, color);
    windows_.push_back(w);
    return w;
  }
  // Lets the window's paints run, as the program's loop would while time passes.
  void pumpAndAdvance(sim::Millis ms) {
    UpdateWindow(nullptr);
    for (HWND w : windows_) {
      // A test may have destroyed a window whose handle is still listed.
      if (IsWindow(w)) UpdateWindow(w);
    }
    // The test thread owns the windows, so it counts for the clock; it stands aside while
    // time moves (it runs nothing meanwhile), or advance() would wait for it forever.
    sim::Clock::get().leave();
    sim::Clock::get().advance(ms);
    sim::Clock::get().enter();
    plat::PumpPending();  // what the display asked of this thread meanwhile
  }
  std::vector<std::string> shots() const { return folder_.files("shots"); }

  // Declared before display_, so the folder is removed after the display is gone, even if TearDown
  // did not reset it.
  TempFolder folder_;
  std::unique_ptr<HeadlessDisplay> display_;
  std::vector<HWND> windows_;
};

TEST_F(HeadlessTest, ShownWindowIsWrittenOnceItHadTimeToPaint) {
  HWND w = make("Wireless Settings", kRed);
  // 499 ms is one short of the settle time; the single millisecond that follows makes exactly 500,
  // which pins the moment of the shot from both sides.
  pumpAndAdvance(499);
  EXPECT_TRUE(shots().empty()) << "not before the settle time";
  pumpAndAdvance(1);
  ASSERT_EQ(shots(), std::vector<std::string>{"0001-wireless-settings.png"});
  auto png = plat::LoadPng(folder_.path() + "/shots/0001-wireless-settings.png");
  ASSERT_TRUE(png.has_value());
  // The picture covers the whole window, caption included: 340 - 100 wide and 260 - 100 high.
  EXPECT_EQ(png->width, 240);
  EXPECT_EQ(png->height, 160);
  EXPECT_EQ(ClientCentre(*png, w), kRed);
  EXPECT_EQ(display_->screenshots().size(), 1u);

  // Shown again later: another file, with what it shows now.
  ShowWindow(w, SW_HIDE);
  // Recoloured while hidden and without an invalidate, so blue in the second file shows that the
  // window was painted afresh for its second showing.
  SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(kBlue));
  ShowWindow(w, SW_SHOW);
  pumpAndAdvance(500);
  ASSERT_EQ(shots().size(), 2u);
  // The list is sorted and the names begin with their number, so index 1 is the later shot.
  png = plat::LoadPng(folder_.path() + "/shots/" + shots()[1]);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(ClientCentre(*png, w), kBlue);
}

TEST_F(HeadlessTest, WindowGoneBeforeTheShotIsNotWritten) {
  HWND hidden = make("Hidden soon", kRed);
  HWND destroyed = make("Destroyed soon", kBlue);
  // 100 ms is well inside the settle time, so both shots are still pending when one window is
  // hidden and the other destroyed. The next step takes the clock to 1100 ms, far past the moment
  // they were due.
  pumpAndAdvance(100);
  ShowWindow(hidden, SW_HIDE);
  DestroyWindow(destroyed);
  pumpAndAdvance(1000);
  EXPECT_TRUE(shots().empty());
  EXPECT_EQ(display_->shownWindows().size(), 0u);
}

TEST_F(HeadlessTest, ImageFollowsThePaintAndChangesOfChildrenCountForTheirWindow) {
  HWND w = make("Live", kRed);
  // The class exists because make() ran first. The child covers just the top left 20 x 20 pixels,
  // so the client's centre still shows the parent's colour.
  HWND child = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, w, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(display_->shownWindows(), std::vector<HWND>{w});
  EXPECT_EQ(ClientCentre(display_->image(w), w), kRed);

  // Tests compare revisions for growth or equality and never for an exact step, since one change
  // may raise the counter more than once.
  const auto before = display_->revision(w);
  SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(kBlue));
  InvalidateRect(w, nullptr, TRUE);
  // Composing on the window's own thread runs its pending paint first.
  EXPECT_EQ(ClientCentre(display_->image(w), w), kBlue);
  EXPECT_GT(display_->revision(w), before);

  const auto mid = display_->revision(w);
  InvalidateRect(child, nullptr, TRUE);
  // No paint has run since the invalidate: marking the child dirty is enough to raise its window's
  // revision.
  EXPECT_GT(display_->revision(w), mid) << "a child's change is its window's";
  EXPECT_EQ(display_->revision(child), 0u);
  EXPECT_TRUE(display_->image(child).empty()) << "children are shown inside their window only";
}

// A change that cannot reach the screen leaves the window's picture as it was: a control on
// a hidden pane, or on the part of a pane below its window's bottom edge (the main window's
// drawer while it is closed), repaints itself for nobody.
TEST_F(HeadlessTest, InvalidatingWhatCannotBeSeenChangesNothingOnScreen) {
  HWND w = make("Drawer", kRed);
  RECT client;
  GetClientRect(w, &client);
  // The pane begins 20 pixels above the client's bottom edge and is 60 high, so its rows 0 to 19
  // can be seen and rows 20 to 59 cannot. The child at rows 10 to 29 is therefore partly visible,
  // and the one at rows 30 to 49 lies wholly below the edge.
  HWND pane = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, client.bottom - 20, 100, 60, w,
                              nullptr, nullptr, nullptr);
  HWND seen = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 10, 20, 20, pane, nullptr,
                              nullptr, nullptr);
  HWND below = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 30, 20, 20, pane, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(pane && seen && below);
  // Runs the first paints without moving time, so that later revision changes come from the
  // invalidates alone.
  pumpAndAdvance(0);

  struct Change {
    const char* what;
    HWND hwnd;
    RECT part;  // in the window's client coordinates; empty for all of it
    bool shows;
  };
  const Change changes[] = {
      {"the seen child", seen, {}, true},
      {"the child below the bottom edge", below, {}, false},
      {"the pane's part below the edge", pane, {0, 25, 100, 60}, false},
      {"the pane's part above it", pane, {0, 0, 100, 10}, true},
  };
  for (const Change& c : changes) {
    const auto before = display_->revision(w);
    // An empty part is passed as null, which invalidates the entire window; passing the empty
    // rectangle itself would mark nothing.
    InvalidateRect(c.hwnd, IsRectEmpty(&c.part) ? nullptr : &c.part, TRUE);
    // Compares both ways: a visible change must raise the revision and an unseen one must not.
    EXPECT_EQ(display_->revision(w) > before, c.shows) << c.what;
    // Paints what this case left dirty, so the next one starts with nothing pending.
    pumpAndAdvance(0);
  }
  ShowWindow(pane, SW_HIDE);
  // Taken after the hide, which may itself change the picture. The child keeps its own visible
  // style; it is unseen because its parent is hidden.
  const auto hidden = display_->revision(w);
  InvalidateRect(seen, nullptr, TRUE);
  EXPECT_EQ(display_->revision(w), hidden) << "a child of a hidden pane";
}

TEST_F(HeadlessTest, WriteScreenshotsTakesEveryVisibleTopLevelWindow) {
  make("First", kRed);
  make("Second", kBlue);
  HWND hidden = make("Third", kRed, kDialogStyle);
  ASSERT_FALSE(IsWindowVisible(hidden));
  // A folder apart from the display's own, so the count covers what this call wrote.
  TempFolder out;
  const std::vector<std::string> paths = plat::WriteScreenshots(out.path() + "/now");
  ASSERT_EQ(paths.size(), 2u);
  const std::vector<std::string> names = out.files("now");
  ASSERT_EQ(names.size(), 2u);
  // Numbered in the order taken (topmost first), named after the captions.
  EXPECT_EQ(names, (std::vector<std::string>{"0001-second.png", "0002-first.png"}));
  for (const std::string& p : paths) EXPECT_TRUE(plat::LoadPng(p).has_value()) << p;
}

// ---- File names and writing ---------------------------------------------------------------------

struct SlugCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* text;
  const char* slug;
};
// Makes a failure print the case's name instead of the bytes of its pointers.
void PrintTo(const SlugCase& c, std::ostream* os) { *os << c.name; }

class SlugTest : public ::testing::TestWithParam<SlugCase> {};

TEST_P(SlugTest, NamesFilesAfterTheCaption) {
  EXPECT_EQ(plat::display::ScreenshotWriter::slug(GetParam().text), GetParam().slug);
}

// Letters become lower case, a run of other characters becomes one dash, and dashes at the ends
// go: "  --Ab__c  " gives "ab-c". Bytes outside ASCII count as marks too, and slashes and dots
// cannot get into a file name. If nothing is left the slug is "window". The long caption is cut to
// 40 characters: 26 letters and then a to n, 14 more.
INSTANTIATE_TEST_SUITE_P(
    Captions, SlugTest,
    ::testing::Values(SlugCase{"Words", "Wireless Settings", "wireless-settings"}, SlugCase{"Empty", "", "window"},
                      SlugCase{"RunsOfMarks", "  --Ab__c  ", "ab-c"}, SlugCase{"PathParts", "../../etc/passwd", "etc-passwd"},
                      SlugCase{"Latin1", "Caf\xE9 \xA9 2007", "caf-2007"}, SlugCase{"ControlsOnly", "\x01\x02", "window"},
                      SlugCase{"CutAt40", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
                               "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"}),
    [](const auto& info) { return std::string(info.param.name); });

// The numbered files are the writer's own; a run clears them and nothing else.
struct OwnNameCase {
  const char* name;
  const char* file;
  bool own;
};
void PrintTo(const OwnNameCase& c, std::ostream* os) { *os << c.name; }

class OwnFileNameTest : public ::testing::TestWithParam<OwnNameCase> {};

TEST_P(OwnFileNameTest, OnlyNamesTheWriterGivesAreItsOwn) {
  EXPECT_EQ(plat::display::ScreenshotWriter::isOwnFileName(GetParam().file), GetParam().own);
}

// An own name is four digits, a dash, a slug of lower-case letters and digits with single dashes
// between its words, then ".png" and perhaps ".part" for a write that was cut short. The rejected
// names break this in different places. Matching files are deleted at the start of a run, so a
// looser match would cost somebody a file.
INSTANTIATE_TEST_SUITE_P(
    Names, OwnFileNameTest,
    ::testing::Values(OwnNameCase{"Written", "0001-wireless-settings.png", true},
                      OwnNameCase{"CutShort", "0042-window.png.part", true},
                      OwnNameCase{"DigitsInTheSlug", "0003-caf-2007.png", true},
                      OwnNameCase{"FiveDigits", "00001-window.png", false},
                      OwnNameCase{"ThreeDigits", "001-window.png", false},
                      OwnNameCase{"NoSlug", "0001-.png", false},
                      OwnNameCase{"UpperCase", "0001-Window.png", false},
                      OwnNameCase{"DoubleDash", "0001-a--b.png", false},
                      OwnNameCase{"OtherExtension", "0001-window.jpg", false},
                      OwnNameCase{"Backup", "0001-window.png.bak", false},
                      OwnNameCase{"Picture", "holiday.png", false},
                      OwnNameCase{"DocsShot", "controls_gallery.png", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenshotWriterTest, ANewRunClearsTheLastRunsShotsOnly) {
  TempFolder folder;
  const std::string shots = folder.path() + "/shots";
  // A folder whose name fits the pattern: it has to survive, since just files are cleared. This
  // call also makes the parent folder.
  std::filesystem::create_directories(shots + "/0005-sub.png");
  for (const char* name : {"0001-wireless-settings.png", "0002-about.png.part", "notes.txt", "holiday.png",
                           "00001-window.png", "0001-window.png.bak"}) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the display starts.
    std::ofstream(shots + "/" + name) << "x";
  }
  sim::Clock::get().setVirtual();
  {
    HeadlessOptions options;
    options.screenshotFolder = shots;
    // Building the display and dropping it is the whole run; no window is shown, so the clearing
    // cannot depend on a first shot.
    HeadlessDisplay display(options);
  }
  sim::Clock::get().setReal();
  EXPECT_EQ(folder.files("shots"),
            (std::vector<std::string>{"00001-window.png", "0001-window.png.bak", "0005-sub.png", "holiday.png",
                                      "notes.txt"}));
}

TEST(ScreenshotWriterTest, UnwritableFolderIsAWarningAndTheDisplayGoesOn) {
  TempFolder folder;
  // A plain file stands where a folder would be needed. Creating anything beneath it fails for
  // every user, root included, which permission bits would not ensure.
  const std::string blocker = folder.path() + "/file";
  { std::ofstream(blocker) << "x"; }
  sim::Clock::get().setVirtual();
  {
    HeadlessOptions options;
    options.screenshotFolder = blocker + "/shots";
    ::testing::internal::CaptureStderr();
    // The warning has to come from the constructor, as the capture ends right after it.
    HeadlessDisplay display(options);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("warning: cannot write screenshots into \"" + blocker + "/shots\""), std::string::npos)
        << said;
    plat::SetDisplay(&display);
    HWND w = MakeWindow("Still shown", kDialogStyle | WS_VISIBLE, RECT{0, 0, 100, 80}, kRed);
    // No pump is needed: composing on the window's own thread runs the pending paint.
    EXPECT_EQ(ClientCentre(display.image(w), w), kRed);
    // Same order as in the fixture: the window, then the installed pointer, then the display at
    // the end of the block.
    DestroyWindow(w);
    plat::SetDisplay(nullptr);
  }
  plat::ReleaseThreadQueue();
  sim::Clock::get().setReal();
  EXPECT_EQ(folder.files(), std::vector<std::string>{"file"});
}

TEST(ScreenshotWriterTest, UnwritableFolderWritesNothingAndSaysSo) {
  TempFolder folder;
  const std::string blocker = folder.path() + "/file";
  { std::ofstream(blocker) << "x"; }
  plat::RgbaImage image;
  image.width = image.height = 2;
  // 2 x 2 pixels of 4 bytes make 16, so the image is valid and the folder is the one reason for
  // write() to fail.
  image.rgba.assign(16, 255);
  plat::display::ScreenshotWriter writer(blocker + "/shots");
  EXPECT_EQ(writer.write(nullptr, image), "");
  EXPECT_TRUE(writer.written().empty());
  EXPECT_FALSE(plat::display::ScreenshotWriter::saveAtomically(image, blocker + "/x.png"));
  // The folder is writable here; it is the empty image that is refused.
  EXPECT_FALSE(plat::display::ScreenshotWriter::saveAtomically(plat::RgbaImage{}, folder.path() + "/empty.png"));
  EXPECT_EQ(folder.files(), std::vector<std::string>{"file"}) << "no temporary left behind";
}

// ---- Choosing the display --------------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  const char* requested;
  const char* forced;   // SKYLET_DISPLAY, nullptr: unset
  const char* display;  // DISPLAY, nullptr: unset
  plat::DisplayKind expected;
  const char* says;     // what stderr holds, "" for nothing
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
 protected:
  void SetUp() override {
    // Copied into a string, because a later setenv may invalidate the pointer. Unset and empty are
    // told apart by hadDisplay_.
    const char* d = std::getenv("DISPLAY");
    savedDisplay_ = d ? d : "";
    hadDisplay_ = d != nullptr;
  }
  void TearDown() override {
    // The test stops the display itself as well, so stopping twice has to be harmless.
    plat::StopDisplay();
    unsetenv("SKYLET_DISPLAY");
    if (hadDisplay_) {
      setenv("DISPLAY", savedDisplay_.c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
  }
  std::string savedDisplay_;
  bool hadDisplay_ = false;
};

// SKYLET_DISPLAY wins over the requested kind: "x11" forced to "headless" starts without a word,
// while "headless" forced to "x11" tries the server and warns. With no DISPLAY set, "auto" stays
// silent but "x11" explains itself, since there the user asked for a server.
TEST_P(ChoiceTest, FallsBackToHeadlessWhenNoXServerAnswers) {
  const ChoiceCase& c = GetParam();
  if (c.forced) {
    setenv("SKYLET_DISPLAY", c.forced, 1);
  } else {
    // Cleared explicitly, so that the environment of the machine running the tests cannot decide
    // the case.
    unsetenv("SKYLET_DISPLAY");
  }
  if (c.display) {
    setenv("DISPLAY", c.display, 1);
  } else {
    unsetenv("DISPLAY");
  }
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(plat::StartDisplay(c.requested), c.expected);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // An empty text is a demand of its own: stderr must then hold nothing at all. Otherwise the text
  // may stand anywhere in the output.
  if (*c.says) {
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  } else {
    EXPECT_EQ(said, "");
  }
  EXPECT_EQ(plat::CurrentDisplayKind(), c.expected);
  EXPECT_NE(plat::GetDisplay(), nullptr);
  plat::StopDisplay();
  // Stopping must clear both the kind and the pointer, or later code would see a display that is
  // gone.
  EXPECT_EQ(plat::CurrentDisplayKind(), plat::DisplayKind::None);
  EXPECT_EQ(plat::GetDisplay(), nullptr);
}

// ":9999" is a display no server answers, whatever the machine running the tests has.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ChoiceTest,
    ::testing::Values(
        ChoiceCase{"Headless", "headless", nullptr, ":9999", plat::DisplayKind::Headless, ""},
        ChoiceCase{"AutoWithDeadDisplay", "auto", nullptr, ":9999", plat::DisplayKind::Headless,
                   "cannot open the X display \":9999\"; running headless"},
        ChoiceCase{"AutoWithoutDisplay", "auto", nullptr, nullptr, plat::DisplayKind::Headless, ""},
        ChoiceCase{"X11WithDeadDisplay", "x11", nullptr, ":9999", plat::DisplayKind::Headless,
                   "cannot open the X display \":9999\"; running headless"},
        ChoiceCase{"X11WithoutDisplay", "x11", nullptr, nullptr, plat::DisplayKind::Headless,
                   "no X display ($DISPLAY is not set); running headless"},
        ChoiceCase{"ForcedHeadless", "x11", "headless", ":9999", plat::DisplayKind::Headless, ""},
        ChoiceCase{"ForcedX11WithDeadDisplay", "headless", "x11", ":9999", plat::DisplayKind::Headless,
                   "cannot open the X display"},
        ChoiceCase{"UnknownKind", "bogus", nullptr, ":9999", plat::DisplayKind::Headless, "unknown display \"bogus\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
