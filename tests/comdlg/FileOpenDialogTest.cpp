// The open dialog on the simulated machine: what it lists, how it moves between folders,
// what Open does with what was typed or picked, and what it hands back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/comdlg/FileDialogIds.h"
#include "tests/comdlg/ModalOpenDialog.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using comdlgtest::ModalOpenDialog;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using Names = std::vector<std::string>;

namespace {

// C:\Certs with two subfolders (one empty), three PAC files of mixed case and two others.
void MakeCertsFolder(ProgramHarness& h) {
  h.WriteFile("C:\\Certs\\b.pac", "pac b");
  h.WriteFile("C:\\Certs\\A.PAC", "pac a");
  h.WriteFile("C:\\Certs\\c.pac", "pac c");
  h.WriteFile("C:\\Certs\\notes.txt", "notes");
  h.WriteFile("C:\\Certs\\readme", "readme");
  h.WriteFile("C:\\Certs\\work\\inner.pac", "pac inner");
  ASSERT_TRUE(CreateDirectoryA("C:\\Certs\\Archive", nullptr));
}

// The way the EAP-FAST page asks for its PAC file.
struct PacDialog {
  CFileDialog dialog{TRUE, nullptr, "*.pac", OFN_FILEMUSTEXIST, "PAC Files(*.pac)"};
  PacDialog() { dialog.m_ofn.lpstrInitialDir = "C:\\Certs"; }
};

TEST(FileOpenDialog, ThePacPatternListsSubfoldersThenOnlyPacFilesAndReturnsThePick) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    PacDialog pac;
    INT_PTR answer = -1;
    ModalOpenDialog run(h, [&] { answer = pac.dialog.DoModal(); return answer == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    EXPECT_EQ(run.ListItems(), (Names{"Archive", "work", "A.PAC", "b.pac", "c.pac"}));
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "*.pac");
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs");
    EXPECT_EQ(h.Send(run.item(comdlg::kTypeComboId), CB_GETCOUNT), 1);

    run.Select("b.pac");
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "b.pac");
    run.Command(IDOK);
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(run.error(), 0u);
    EXPECT_EQ(std::string(pac.dialog.GetPathName()), "C:\\Certs\\b.pac");
    EXPECT_EQ(std::string(pac.dialog.GetFileName()), "b.pac");
    EXPECT_EQ(std::string(pac.dialog.GetFileExt()), "pac");
    EXPECT_EQ(std::string(pac.dialog.GetFileTitle()), "b");
    EXPECT_EQ(pac.dialog.m_ofn.nFileOffset, 9);
    EXPECT_EQ(pac.dialog.m_ofn.nFileExtension, 11);
  });
}

TEST(FileOpenDialog, EntersFoldersAndGoesUpNoFurtherThanTheDrive) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    PacDialog pac;
    ModalOpenDialog run(h, [&] { return pac.dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);

    run.DoubleClick("work");
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs\\work");
    EXPECT_EQ(run.ListItems(), Names{"inner.pac"});
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "*.pac") << "the pattern stays as folders change";

    run.Command(comdlg::kUpButtonId, BN_CLICKED);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs");
    run.Command(comdlg::kUpButtonId, BN_CLICKED);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\");
    const Names atRoot = run.ListItems();
    EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), "Certs"), atRoot.end());
    EXPECT_FALSE(IsWindowEnabled(run.item(comdlg::kUpButtonId)));
    run.Command(comdlg::kUpButtonId, BN_CLICKED);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\");

    // Enter on a folder picked in the list goes into it.
    run.Select("Certs");
    h.Post(run.dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(run.item(comdlg::kListId)), TRUE);
    run.Command(IDOK);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs");
    run.Command(comdlg::kUpButtonId, BN_CLICKED);

    // A typed folder is entered rather than chosen, and so is one typed with "..".
    run.SetName("Certs\\work");
    run.Command(IDOK);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs\\work");
    run.SetName("..");
    run.Command(IDOK);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs");
    ASSERT_TRUE(IsWindow(run.dialog()));

    run.Command(IDCANCEL);
    EXPECT_FALSE(run.Finish());
    EXPECT_EQ(run.error(), 0u) << "a cancel is no failure";
    EXPECT_EQ(std::string(pac.dialog.GetPathName()), "*.pac") << "the caller's buffer is left as it was";
  });
}

TEST(FileOpenDialog, AMissingFileOrFolderIsToldAndTheDialogStays) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    PacDialog pac;
    ModalOpenDialog run(h, [&] { return pac.dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"missing.pac", "missing.pac\nFile not found.\nCheck the file name and try again."},
        {"nowhere\\x.pac", "nowhere\\x.pac\nPath does not exist.\nCheck the path and try again."},
        {"a<b.pac", "a<b.pac\nThe file name is not valid."},
    };
    for (auto [typed, message] : cases) {
      run.SetName(typed);
      run.Command(IDOK);
      const HWND box = plat::ActiveMessageBox();
      ASSERT_NE(box, nullptr) << typed;
      EXPECT_EQ(h.DlgItemText(box, plat::kMessageBoxTextId), message);
      EXPECT_EQ(plat::MessageBoxIcon(box), static_cast<int>(MB_ICONEXCLAMATION));
      h.Post(box, WM_COMMAND, IDOK, 0);
      EXPECT_EQ(plat::ActiveMessageBox(), nullptr);
      EXPECT_TRUE(IsWindow(run.dialog())) << typed << ": the dialog must stay";
    }
    run.Command(IDCANCEL);
    EXPECT_FALSE(run.Finish());
    EXPECT_EQ(run.error(), 0u);
  });
}

TEST(FileOpenDialog, WithoutFileMustExistAMissingNameIsReturned) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400;  // callers of the older layout still work
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "C:\\Certs";
    ofn.lpstrTitle = "Import";
    ModalOpenDialog run(h, [&] { return GetOpenFileNameA(&ofn); }, "Import");
    ASSERT_NE(run.dialog(), nullptr);
    run.SetName("new.pac");
    run.Command(IDOK);
    EXPECT_TRUE(run.Finish());
    EXPECT_STREQ(file, "C:\\Certs\\new.pac");
  });
}

struct TypedCase {
  const char* name;
  const char* typed;
  const char* defExt;
  const char* chosen;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class FileOpenTyped : public ::testing::TestWithParam<TypedCase> {};

TEST_P(FileOpenTyped, OpenTakesTheTypedNameAgainstTheFolderOnShow) {
  const TypedCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    CFileDialog dialog(TRUE, c.defExt, nullptr, OFN_FILEMUSTEXIST, "PAC Files|*.pac|All|*.*||");
    dialog.m_ofn.lpstrInitialDir = "C:\\Certs";
    ModalOpenDialog run(h, [&] { return dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    run.SetName(c.typed);
    run.Command(IDOK);
    ASSERT_FALSE(IsWindow(run.dialog())) << "the dialog is still up";
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(std::string(dialog.GetPathName()), c.chosen);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileOpenTyped,
    ::testing::Values(
        TypedCase{"PlainName", "c.pac", nullptr, "C:\\Certs\\c.pac"},
        TypedCase{"OtherCase", "a.pac", nullptr, "C:\\Certs\\a.pac"},
        TypedCase{"DefaultExtensionAdded", "b", "pac", "C:\\Certs\\b.pac"},
        TypedCase{"DefaultExtensionGivenWithItsDot", "b", ".pac", "C:\\Certs\\b.pac"},
        TypedCase{"NameAsTypedWhenOnlyItExists", "readme", "pac", "C:\\Certs\\readme"},
        TypedCase{"OwnExtensionKept", "notes.txt", "pac", "C:\\Certs\\notes.txt"},
        TypedCase{"BelowTheFolder", "work\\inner.pac", nullptr, "C:\\Certs\\work\\inner.pac"},
        TypedCase{"Absolute", "C:\\Certs\\work\\inner.pac", nullptr, "C:\\Certs\\work\\inner.pac"},
        TypedCase{"ForwardSlashes", "work/inner.pac", nullptr, "C:\\Certs\\work\\inner.pac"},
        TypedCase{"OnTheFoldersDrive", "\\Certs\\c.pac", nullptr, "C:\\Certs\\c.pac"},
        TypedCase{"UpAndBack", "work\\..\\c.pac", nullptr, "C:\\Certs\\c.pac"},
        TypedCase{"QuotedWithBlanks", "  \"b.pac\" ", nullptr, "C:\\Certs\\b.pac"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileOpenDialog, ATypedWildcardOrAnotherTypeChangesTheList) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST,
                       "PAC Files|*.pac|Text and readme|*.txt;readme|All Files|*.*||");
    dialog.m_ofn.lpstrInitialDir = "C:\\Certs";
    dialog.m_ofn.nFilterIndex = 2;
    ModalOpenDialog run(h, [&] { return dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    EXPECT_EQ(run.ListItems(), (Names{"Archive", "work", "notes.txt", "readme"}));
    EXPECT_EQ(h.Send(run.item(comdlg::kTypeComboId), CB_GETCURSEL), 1);

    run.SetName("*.PAC;n*");
    run.Command(IDOK);
    EXPECT_EQ(run.ListItems(), (Names{"Archive", "work", "A.PAC", "b.pac", "c.pac", "notes.txt"}));
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "*.PAC;n*");

    // A pattern behind a folder enters the folder and filters it.
    run.SetName("work\\*.txt");
    run.Command(IDOK);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs\\work");
    EXPECT_TRUE(run.ListItems().empty());
    run.Command(comdlg::kUpButtonId, BN_CLICKED);

    // Choosing a type puts the type's patterns back in place of the typed one.
    run.ChooseType(0);
    EXPECT_EQ(run.ListItems(), (Names{"Archive", "work", "A.PAC", "b.pac", "c.pac"}));
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "");
    run.ChooseType(2);
    EXPECT_EQ(run.ListItems().size(), 7u);

    run.DoubleClick("notes.txt");
    EXPECT_TRUE(run.Finish());
    EXPECT_EQ(std::string(dialog.GetPathName()), "C:\\Certs\\notes.txt");
    EXPECT_EQ(dialog.m_ofn.nFilterIndex, 3u) << "the type in use is handed back";
  });
}

TEST(FileOpenDialog, APathTooLongForTheCallersBufferIsRefusedWithTheSizeItNeeds) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    char file[64];
    std::memset(file, 'Z', sizeof file);
    std::strcpy(file, "*.pac");
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 10;
    ofn.lpstrInitialDir = "C:\\Certs";
    ofn.Flags = OFN_FILEMUSTEXIST;
    ModalOpenDialog run(h, [&] { return GetOpenFileNameA(&ofn); });
    ASSERT_NE(run.dialog(), nullptr);
    run.DoubleClick("b.pac");
    EXPECT_FALSE(run.Finish());
    EXPECT_EQ(run.error(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    std::memcpy(&needed, file, sizeof needed);
    EXPECT_EQ(needed, std::strlen("C:\\Certs\\b.pac") + 1);
    for (size_t i = 10; i < sizeof file; ++i) ASSERT_EQ(file[i], 'Z') << "written past nMaxFile at " << i;
  });
}

TEST(FileOpenDialog, TheScrollBarShowsOnlyWhenTheListOverflows) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    for (int i = 0; i < 30; ++i) h.WriteFile("C:\\Many\\file" + std::to_string(i) + ".pac", "pac");
    PacDialog pac;
    ModalOpenDialog run(h, [&] { return pac.dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    auto scrolls = [&] { return (GetWindowLongA(run.item(comdlg::kListId), GWL_STYLE) & WS_VSCROLL) != 0; };
    EXPECT_FALSE(scrolls());
    run.SetName("C:\\Many");
    run.Command(IDOK);
    EXPECT_EQ(run.ListItems().size(), 30u);
    EXPECT_TRUE(scrolls());
    run.SetName("C:\\Certs");
    run.Command(IDOK);
    EXPECT_FALSE(scrolls()) << "back to a folder whose entries fit";
    run.Command(IDCANCEL);
    EXPECT_FALSE(run.Finish());
  });
}

TEST(FileOpenDialog, StartsInTheFolderOfTheGivenFileNameWithoutAnInitialFolder) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    MakeCertsFolder(h);
    CFileDialog dialog(TRUE, nullptr, "C:\\Certs\\work\\*.pac", OFN_FILEMUSTEXIST, nullptr);
    ModalOpenDialog run(h, [&] { return dialog.DoModal() == IDOK; });
    ASSERT_NE(run.dialog(), nullptr);
    EXPECT_EQ(run.Text(comdlg::kLookInId), "C:\\Certs\\work");
    EXPECT_EQ(run.Text(comdlg::kFileNameId), "*.pac");
    EXPECT_FALSE(IsWindowEnabled(run.item(comdlg::kTypeComboId))) << "no filter, no types";
    run.Command(IDCANCEL);
    EXPECT_FALSE(run.Finish());
  });
}

}  // namespace
