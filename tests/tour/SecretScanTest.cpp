// The look for secrets in clear: each form a secret may be written in is found, in any file of
// the folder however deep, and named by its file; protected or absent secrets are not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "tests/support/CaseName.h"
#include "tests/support/TempDir.h"
#include "tests/support/SecretScan.h"

namespace {

struct FormCase {
  const char* form;
  std::string stored;  // what the file holds around the secret "k3y!"
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.form; }

class ScanFolder : public ::testing::Test {
 protected:
  void SetUp() override { root_ = testsupport::MakeTempDir("tour-scan"); }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void Write(const std::string& relative, const std::string& content) {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << content;
  }
  std::filesystem::path root_;
};

class SecretForms : public ScanFolder, public ::testing::WithParamInterface<FormCase> {};

TEST_P(SecretForms, AreFoundAndNamedByTheirFile) {
  const FormCase c = GetParam();
  Write("a/b/store.bin", std::string("head\0", 5) + c.stored + "tail");
  Write("clean.ini", "[x]\nKey=01000000d08c9ddf\n");
  const auto found = testsupport::FindSecrets(root_, {{"the key", "k3y!"}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].file, "a/b/store.bin");
  EXPECT_EQ(found[0].what, "the key");
  EXPECT_EQ(found[0].form, c.form);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SecretForms,
    ::testing::Values(FormCase{"ascii", "k3y!"}, FormCase{"hex", "6b337921"}, FormCase{"HEX", "6B337921"},
                      FormCase{"utf16le", std::string("k\0" "3\0" "y\0" "!\0", 8)},
                      FormCase{"hex utf16le", std::string("6\0b\0" "3\0" "3\0" "7\0" "9\0" "2\0" "1\0", 16)}),
    testsupport::PrintedCaseName());

TEST_F(ScanFolder, ASkippedFileAndAnAbsentSecretFindNothing) {
  Write("shot.png", "k3y!");
  Write("other.txt", "k3y?");
  const auto found = testsupport::FindSecrets(root_, {{"the key", "k3y!"}},
                                       [](const std::filesystem::path& p) { return p.extension() == ".png"; });
  EXPECT_TRUE(found.empty());
}

}  // namespace
