// The resource compiler as the build runs it: a script with its header and images beside it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Computes the checksum PNG uses, bit by bit and without a table, over the bytes from the given
// index to the end.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // The subtraction gives all ones when the lowest bit is set and 0 otherwise, so the polynomial
    // is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores numbers with the highest byte first: 132 becomes 00 00 00 84.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why start is taken after the length is written. IEND has no data
// and gets length 0.
void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  std::vector<std::uint8_t> crcInput(png.begin() + static_cast<std::ptrdiff_t>(start), png.end());
  Put32(png, Crc32(crcInput, 0));
}

// A valid 1 x 1 RGBA image: one stored deflate block holding the filter byte and the pixel.
std::vector<std::uint8_t> TinyPng() {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, 1);
  Put32(ihdr, 1);
  // Eight bits per channel, colour type 6 for RGBA, then the standard compression and filter
  // methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", ihdr);
  const std::uint8_t raw[] = {0, 0x20, 0x40, 0x80, 0xFF};
  // The Adler-32 sum that ends a zlib stream, taken over the uncompressed bytes. For these five, a
  // ends at 480 and b at 836, which are stored as 03 44 01 E0.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // Two bytes of zlib header, the mark of a final stored block, then the length 5 and its
  // complement 0xFFFA, both with the low byte first.
  std::vector<std::uint8_t> idat = {0x78, 0x01, 0x01, 5, 0, 0xFA, 0xFF};
  idat.insert(idat.end(), std::begin(raw), std::end(raw));
  Put32(idat, (b << 16) | a);
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  return png;
}

// Gives each test its own folder, named after the process and the test, so that parallel runs do
// not meet. A test writes script.rc, calls Run, and then looks at m_messages and Output.
class ResourceCompiler : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::path(::testing::TempDir()) /
            ("skylet_rc_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process number may have left, so an old out.cpp
    // cannot be taken for a new one.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "images");
  }
  void TearDown() override { fs::remove_all(m_dir); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(m_dir / name, std::ios::binary) << text;
  }
  // Runs the compiler on script.rc; returns its exit status and keeps its messages.
  int Run() {
    // The paths are quoted because the temporary folder may contain blanks. Only the error stream
    // goes to messages.txt.
    std::string command = std::string("\"") + SKYLET_RC_PATH + "\" \"" + (m_dir / "script.rc").string() +
                          "\" -o \"" + (m_dir / "out.cpp").string() + "\" 2>\"" +
                          (m_dir / "messages.txt").string() + "\"";
    int status = std::system(command.c_str());
    std::ifstream in(m_dir / "messages.txt");
    m_messages.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A compiler that died from a signal gives -1, which a test expecting the orderly failure
    // status 1 does not accept.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Output() {
    std::ifstream in(m_dir / "out.cpp");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path m_dir;
  std::string m_messages;
};

TEST_F(ResourceCompiler, CompilesAScriptWithItsHeaderAndImages) {
  std::vector<std::uint8_t> png = TinyPng();
  std::ofstream(m_dir / "images" / "tray.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The script refers to its images by these names, so the numbers 132 and 167 in the output show
  // that the header was read.
  Write("ids.h", "#define IDI_TRAY 132\n#define IDB_LIST 167\n");
  Write("script.rc",
        "#include \"ids.h\"\nIDI_TRAY ICON \"images/tray.png\"\nIDB_LIST BITMAP \"images/tray.png\"\n"
        "STRINGTABLE BEGIN 1 \"one\" END\n");
  ASSERT_EQ(0, Run()) << m_messages;
  std::string out = Output();
  EXPECT_NE(std::string::npos, out.find("const Program& ProgramRows()"));
  EXPECT_NE(std::string::npos, out.find("{132, 1, \"images/tray.png\", kImage"));  // an icon
  EXPECT_NE(std::string::npos, out.find("{167, 0, \"images/tray.png\", kImage"));  // a bitmap
  // The image's size in bytes closes its row, so it is computed from the data and not written out
  // as a number.
  EXPECT_NE(std::string::npos, out.find(std::to_string(png.size()) + "}"));
  EXPECT_NE(std::string::npos, out.find("{1u, \"one\", 3}"));
}

TEST_F(ResourceCompiler, ASyntaxErrorFailsWithItsLine) {
  Write("script.rc", "STRINGTABLE\nBEGIN\n  1 \"one\"\n  2 two\nEND\n");
  EXPECT_EQ(1, Run());
  EXPECT_EQ("script.rc(4): expected a string\n", m_messages);
  // A failed compilation must leave no output file that a later build step could pick up.
  EXPECT_FALSE(fs::exists(m_dir / "out.cpp"));
}

TEST_F(ResourceCompiler, FilesOutsideTheScriptFolderAreRefused) {
  Write("script.rc", "#include \"../outside.h\"\n");
  EXPECT_EQ(1, Run());
  EXPECT_EQ("script.rc(1): cannot open include file '../outside.h'\n", m_messages);
  // Replaces the first script, since Write truncates the file. This one tries an absolute path
  // where the first climbed out with "..".
  Write("script.rc", "1 BITMAP \"/etc/hostname\"\n");
  EXPECT_EQ(1, Run());
  EXPECT_EQ("script.rc(1): cannot open image file '/etc/hostname'\n", m_messages);
}

TEST_F(ResourceCompiler, AFileThatIsNotPngIsRefused) {
  // The name ends in .png but the content does not begin with the PNG signature, so the refusal
  // has to come from reading the file.
  Write("images/logo.png", "GIF89a not a png");
  Write("script.rc", "\n\n167 BITMAP \"images/logo.png\"\n");
  EXPECT_EQ(1, Run());
  EXPECT_EQ("script.rc(3): 'images/logo.png' is not a PNG file\n", m_messages);
}

}  // namespace
