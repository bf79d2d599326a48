/*
 * Packs a version record into one flat byte buffer and finds values in such a buffer again. build
 * appends a header, the fixed info, the translation, a string count and the string records, in
 * that order. query checks the header, answers the fixed info and the translation from constant
 * offsets, and leaves string names to findString, which walks the records with a Cursor. The
 * offsets match only because build writes in that order, so a layout change has to touch both
 * sides.
 */
#include "platform/kernel/VersionBlock.h"

#include <cctype>
#include <cstring>

namespace plat {

namespace {

// Offsets from the start of the block. The 13 DWORDs of VS_FIXEDFILEINFO take 52 bytes, so the
// translation lies at 60, the count at 64 and the first string record at 68.
constexpr size_t kHeader = 8;
constexpr size_t kFixedAt = kHeader;
constexpr size_t kTranslationAt = kFixedAt + sizeof(VS_FIXEDFILEINFO);
constexpr size_t kCountAt = kTranslationAt + 4;
constexpr size_t kStringsAt = kCountAt + 4;

void put(std::vector<BYTE>& out, const void* p, size_t n) {
  auto* b = static_cast<const BYTE*>(p);
  out.insert(out.end(), b, b + n);
}
void putDword(std::vector<BYTE>& out, DWORD v) { put(out, &v, sizeof v); }
void putWord(std::vector<BYTE>& out, WORD v) { put(out, &v, sizeof v); }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads what the block holds, never past its stated length.
class Cursor {
 public:
  explicit Cursor(std::span<const BYTE> bytes) : bytes_(bytes) {}
  bool readWord(WORD& v) { return read(&v, sizeof v); }
  bool readDword(DWORD& v) { return read(&v, sizeof v); }
  // A counted string whose count includes its null; pos_ moves past it.
  bool readString(WORD count, const BYTE*& at) {
    // pos_ never exceeds the size, so the subtraction cannot wrap. Requiring a null as the last
    // counted byte lets callers treat the result as a C string.
    if (count == 0 || bytes_.size() - pos_ < count || bytes_[pos_ + count - 1] != 0) return false;
    at = bytes_.data() + pos_;
    pos_ += count;
    return true;
  }
  bool alignTo4() {
    // Rounds up to a multiple of 4, for example 95 to 96, and leaves 96 as it is.
    size_t next = (pos_ + 3) & ~size_t{3};
    if (next > bytes_.size()) return false;
    pos_ = next;
    return true;
  }
  void seek(size_t pos) { pos_ = pos <= bytes_.size() ? pos : bytes_.size(); }

 private:
  bool read(void* out, size_t n) {
    if (bytes_.size() - pos_ < n) return false;
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  std::span<const BYTE> bytes_;
  size_t pos_ = 0;
};

// Expects key in lower case already, since only the stored name is lowered for the comparison. The
// value returned points into the block and lives no longer than it does.
std::optional<VersionBlock::Value> findString(std::span<const BYTE> bytes, const std::string& key) {
  Cursor c(bytes);
  c.seek(kCountAt);
  DWORD count = 0;
  if (!c.readDword(count)) return std::nullopt;
  for (DWORD i = 0; i < count; ++i) {
    WORD keyLen = 0, valueLen = 0;
    const BYTE* k = nullptr;
    const BYTE* v = nullptr;
    // Must mirror the record build writes: both lengths, name, value, padding. A record that does
    // not fit ends the search, because the start of the next one is then unknown.
    if (!c.readWord(keyLen) || !c.readWord(valueLen) || !c.readString(keyLen, k) ||
        !c.readString(valueLen, v) || !c.alignTo4()) {
      return std::nullopt;
    }
    if (lower(reinterpret_cast<const char*>(k)) == key) return VersionBlock::Value{v, valueLen};
  }
  return std::nullopt;
}

}  // namespace

std::vector<BYTE> VersionBlock::build(const FileVersionRecord& record, DWORD fileType) {
  const DWORD ms = MAKELONG(record.version[1], record.version[0]);
  const DWORD ls = MAKELONG(record.version[3], record.version[2]);
  VS_FIXEDFILEINFO fixed{};
  fixed.dwSignature = VS_FFI_SIGNATURE;
  fixed.dwStrucVersion = VS_FFI_STRUCVERSION;
  fixed.dwFileVersionMS = ms;
  fixed.dwFileVersionLS = ls;
  fixed.dwProductVersionMS = ms;
  fixed.dwProductVersionLS = ls;
  fixed.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  fixed.dwFileOS = VOS_NT_WINDOWS32;
  fixed.dwFileType = fileType;
  fixed.dwFileSubtype = fileType == VFT_DRV ? VFT2_DRV_NETWORK : 0;

  std::map<std::string, std::string> strings = record.strings;
  std::string dotted = std::to_string(record.version[0]) + "." + std::to_string(record.version[1]) +
                       "." + std::to_string(record.version[2]) + "." +
                       std::to_string(record.version[3]);
  // emplace leaves an existing key alone, so a FileVersion or ProductVersion supplied by the
  // record wins over the dotted default.
  strings.emplace("FileVersion", dotted);
  strings.emplace("ProductVersion", dotted);

  std::vector<BYTE> out;
  putDword(out, kMagic);
  putDword(out, 0);  // total length, below
  put(out, &fixed, sizeof fixed);
  putDword(out, kTranslation);
  DWORD count = 0;
  // Collected apart from out because the count precedes the records and is known only after the
  // loop has skipped the overlong ones.
  std::vector<BYTE> entries;
  for (const auto& [key, value] : strings) {
    // Counted with 16-bit lengths; nothing sensible is that long.
    if (key.size() >= 0xFFFF || value.size() >= 0xFFFF) continue;
    putWord(entries, static_cast<WORD>(key.size() + 1));
    putWord(entries, static_cast<WORD>(value.size() + 1));
    put(entries, key.c_str(), key.size() + 1);
    put(entries, value.c_str(), value.size() + 1);
    while (entries.size() % 4) entries.push_back(0);
    ++count;
  }
  putDword(out, count);
  out.insert(out.end(), entries.begin(), entries.end());
  DWORD total = static_cast<DWORD>(out.size());
  std::memcpy(out.data() + 4, &total, sizeof total);
  return out;
}

// Needs at least 8 readable bytes at block; the length found there then bounds the string search.
// Names match without regard to case.
std::optional<VersionBlock::Value> VersionBlock::query(const BYTE* block,
                                                       const std::string& subBlock) {
  if (!block) return std::nullopt;
  DWORD header[2];
  std::memcpy(header, block, sizeof header);
  // A length below kStringsAt could not hold the fixed info, translation and count, which are
  // addressed below without further checks.
  if (header[0] != kMagic || header[1] < kStringsAt) return std::nullopt;
  std::span<const BYTE> bytes(block, header[1]);

  std::string path = lower(subBlock);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  // The root path "\" has become empty once its trailing backslashes are dropped.
  if (path.empty()) return Value{bytes.data() + kFixedAt, sizeof(VS_FIXEDFILEINFO)};
  if (path == "\\varfileinfo\\translation") return Value{bytes.data() + kTranslationAt, 4};
  const std::string prefix = "\\stringfileinfo\\040904b0\\";
  if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return std::nullopt;
  return findString(bytes, path.substr(prefix.size()));
}

}  // namespace plat
