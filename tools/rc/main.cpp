// skylet_rc: the resource compiler. Reads a script (with its #include files and images, found
// beside it), reports the first error as "file(line): message" and exits 1, or writes the
// table as C++ rows.
//   skylet_rc <script.rc> -o <out.cpp> [--function <name>]
// The rows are returned by res::compiled::<name>() (ProgramRows by default, the program's own).
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/res/ScriptParser.h"
#include "tools/rc/TableWriter.h"

namespace {

namespace fs = std::filesystem;

// Files are looked up relative to the script's folder; no name may climb out of it.
bool ResolveBeside(const fs::path& dir, const std::string& name, fs::path& out) {
  fs::path relative = fs::path(name).lexically_normal();
  if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") return false;
  out = dir / relative;
  return true;
}

bool ReadBytes(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int Usage() {
  std::fprintf(stderr, "usage: skylet_rc <script.rc> -o <out.cpp> [--function <name>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 4 && argc != 6) || std::string(argv[2]) != "-o") return Usage();
  std::string function = "ProgramRows";
  if (argc == 6) {
    if (std::string(argv[4]) != "--function") return Usage();
    function = argv[5];
    bool identifier = !function.empty() && !std::isdigit(static_cast<unsigned char>(function[0]));
    for (char c : function) identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    if (!identifier) return Usage();
  }
  fs::path script = argv[1];
  fs::path output = argv[3];
  fs::path dir = script.parent_path();

  std::string text;
  if (!ReadBytes(script, text)) {
    std::fprintf(stderr, "%s: cannot read the script\n", script.string().c_str());
    return 1;
  }
  res::ScriptSources sources;
  sources.name = script.filename().string();
  sources.readInclude = [&](const std::string& name, std::string& contents) {
    fs::path path;
    return ResolveBeside(dir, name, path) && ReadBytes(path, contents);
  };
  sources.readFile = [&](const std::string& name, std::vector<std::uint8_t>& bytes) {
    fs::path path;
    std::string contents;
    if (!ResolveBeside(dir, name, path) || !ReadBytes(path, contents)) return false;
    bytes.assign(contents.begin(), contents.end());
    return true;
  };

  res::ResourceTable table;
  std::string error;
  if (!res::ParseScript(text, table, &error, sources)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::ostringstream generated;
  rc::TableWriter(sources.name, function).write(table, generated);
  // Rewrite only on change, so an unchanged script does not rebuild its dependants.
  std::string previous;
  if (ReadBytes(output, previous) && previous == generated.str()) return 0;
  fs::path temporary = output;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << generated.str();
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write\n", temporary.string().c_str());
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(temporary, output, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", output.string().c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
