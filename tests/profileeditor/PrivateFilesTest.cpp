// What the program keeps under its machine root is its user's own: after a start, a profile
// saved with its key, its activation and the client certificate page, every folder it made
// is 0700 and every file 0600. Only the run folder, where the processes of the desktop find
// each other's windows and sockets, stays open to other users; the sockets themselves are
// 0600 and check who connects.
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "platform/kits/CQuickList.h"
#include "platform/user/UserSeams.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace editor_test;

namespace {

enum class Kind { Folder, File, Socket };

struct ModeRow {
  const char* path;  // below the root; '*' matches across folders
  Kind kind;
  unsigned mode;
  bool required;  // the run must have made at least one
};

// The first row that fits an entry gives its mode.
const ModeRow kModes[] = {
    // The desktop's meeting place: other users' programs look for windows and sockets here.
    {"run", Kind::Folder, 0755, true},
    {"run/windows", Kind::Folder, 0755, true},
    {"run/sockets", Kind::Folder, 0755, true},
    {"run/windows/*", Kind::File, 0644, true},
    {"run/sockets/*", Kind::Socket, 0600, true},
    {"run/mutex/*", Kind::File, 0644, true},
    // What holds secrets, named so that the run is seen to have made each.
    {"registry.db", Kind::File, 0600, true},
    {"keys", Kind::Folder, 0700, true},
    {"keys/*", Kind::File, 0600, true},
    {"wlansvc/keyatrest.key", Kind::File, 0600, true},
    {"wlansvc/profiles/*/*", Kind::File, 0600, true},
    {"certstores/*/MY/client.cer", Kind::File, 0600, true},
    {"certstores/*/MY/client.key.protected", Kind::File, 0600, true},
    {"certstores/*/ROOT/machine-root.cer", Kind::File, 0600, true},
    {"drives/c/*_prof", Kind::File, 0600, true},
    {"drives/c/*_sta", Kind::File, 0600, true},
    {"drives/c/Skylet_test.txt", Kind::File, 0600, true},
    // Everything else.
    {"*", Kind::Folder, 0700, false},
    {"*", Kind::File, 0600, false},
};

struct Entry {
  std::string path;
  Kind kind;
  unsigned mode;
};

std::vector<Entry> EntriesBelow(const std::filesystem::path& root) {
  std::vector<Entry> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    struct stat st {};
    if (::lstat(e.path().c_str(), &st) != 0) continue;
    const Kind kind = S_ISDIR(st.st_mode) ? Kind::Folder : S_ISSOCK(st.st_mode) ? Kind::Socket : Kind::File;
    out.push_back({std::filesystem::relative(e.path(), root).string(), kind, st.st_mode & 07777u});
  }
  return out;
}

const char* KindName(Kind kind) { return kind == Kind::Folder ? "folder" : kind == Kind::Socket ? "socket" : "file"; }

TEST(PrivateFiles, WhatTheProgramKeepsIsItsUsersAlone) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    // The trace on: a file the program appends to through the platform's file calls.
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    h.Start();
    // A profile saved with its key (protected under the user's key), then activated: the
    // station file and the service's store.
    OpenNew(h);
    SetComboText(h, General(), IDC_SYS_SSID, "Lindqvist-Home");
    Click(h, Editor()->m_pBtnSecurity);
    Command(h, Security(), IDM_AUTH_WPA2_PSK);
    Command(h, Security(), IDM_CIPHER_AES);
    Type(h, Security(), IDC_SEC_PSK, "amber-lantern-42");
    PressOk(h, Editor());
    ASSERT_EQ(TakeMessage(h), std::nullopt);
    CPageProfileDlg* page = Main()->GetProfilePage();
    ASSERT_EQ(page->Rows().size(), 1u);
    plat::ClickAt(page->GetDlgItem(IDC_PROFILE_LIST)->GetSafeHwnd(), 40,
                  CQuickList::kHeaderHeight + CQuickList::kRowHeight / 2);
    h.Idle();
    Click(h, page, IDC_PROFILE_ACTIVATE);
    h.Advance(6000);
    // The client certificate page reads the user's store: it is made, with its certificates.
    OpenNew(h);
    Click(h, Editor()->m_pBtnSecurity);
    Command(h, Security(), IDM_AUTH_WPA2);
    Click(h, Editor()->m_pBtn8021X);
    Command(h, Eap(), IDM_EAP_TLS);
    Click(h, Eap()->m_pTabButtons[CPage8021XDlg::kClientPage]);
    h.Idle();

    std::vector<bool> seen(std::size(kModes), false);
    for (const Entry& e : EntriesBelow(h.root())) {
      std::size_t row = 0;
      while (row < std::size(kModes) &&
             (kModes[row].kind != e.kind || ::fnmatch(kModes[row].path, e.path.c_str(), 0) != 0)) {
        ++row;
      }
      ASSERT_LT(row, std::size(kModes)) << e.path;
      seen[row] = true;
      EXPECT_EQ(e.mode, kModes[row].mode) << KindName(e.kind) << " " << e.path << std::oct << ": " << e.mode;
    }
    for (std::size_t row = 0; row < std::size(kModes); ++row) {
      if (kModes[row].required) {
        EXPECT_TRUE(seen[row]) << "the run made no " << kModes[row].path;
      }
    }
    h.Stop();
  });
}

}  // namespace
