#include "platform/crypt/ProtectionKey.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "sim/core/ErrorLine.h"
#include "sim/core/MachineRoot.h"

namespace {

// "SKDK", a version byte, three reserved, then the key: a file that is anything else is not
// taken for a key.
constexpr BYTE kMagic[4] = {'S', 'K', 'D', 'K'};
constexpr BYTE kVersion = 1;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kFileSize = kHeaderSize + ProtectionKey::kSize;

std::mutex g_createLock;
std::string g_lastProblem;
std::set<std::string> g_reported;

// One line on stderr per problem and file for the life of the process: the user learns why
// secrets cannot be read or saved, and a loop of failing saves does not flood the terminal.
void Report(const std::filesystem::path& path, const std::string& problem) {
  const std::string line = "skylet: data-protection key " + path.string() + ": " + problem;
  g_lastProblem = line;
  if (g_reported.insert(line).second) sim::WriteErrorLine(line);
}

// Beside each key: the record that it was issued. A key file that is gone while its record
// is there took the means to read every value protected under it along; a new key would
// quietly make those values garbage, so none is made until the user decides.
std::filesystem::path IssuedRecordOf(const std::filesystem::path& key) {
  std::filesystem::path record = key;
  record += ".issued";
  return record;
}

// The record also holds the check of the key it was made with: a digest of the key under a
// label of its own, which tells that key from any other and gives nothing of it away. A key
// file replaced by another valid key opens none of the values protected before; using it
// would make every one of them look missing, and the next save would write over them.
std::string CheckOf(const ProtectionKey::Bytes& key) {
  static constexpr char kLabel[] = "skylet data-protection key check v1";
  std::string input(kLabel, sizeof kLabel);
  input.append(reinterpret_cast<const char*>(key.data()), key.size());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool ok = EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) == 1;
  OPENSSL_cleanse(input.data(), input.size());
  if (!ok) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "check ";
  for (unsigned int i = 0; i < 16 && i < length; ++i) {
    text.push_back(kDigits[digest[i] >> 4]);
    text.push_back(kDigits[digest[i] & 0x0F]);
  }
  return text + "\n";
}

// The record's check, or empty for a record from before checks were kept.
std::string RecordedCheck(const std::filesystem::path& record) {
  std::optional<std::string> text = sim::ReadWholeFile(record);
  if (!text || text->rfind("check ", 0) != 0) return {};
  return *text;
}

std::optional<ProtectionKey::Bytes> Parse(const std::string& file) {
  if (file.size() != kFileSize) return std::nullopt;
  for (std::size_t i = 0; i < 4; ++i) {
    if (static_cast<BYTE>(file[i]) != kMagic[i]) return std::nullopt;
  }
  if (static_cast<BYTE>(file[4]) != kVersion) return std::nullopt;
  ProtectionKey::Bytes key;
  for (std::size_t i = 0; i < ProtectionKey::kSize; ++i) key[i] = static_cast<BYTE>(file[kHeaderSize + i]);
  return key;
}

bool WriteAll(int fd, const BYTE* p, std::size_t n) {
  while (n != 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Writes a new key beside the final name and links it into place: link() fails when the key
// exists, so of two processes creating it at once exactly one wins, and both then use that one.
bool CreateKeyFile(const std::filesystem::path& path) {
  BYTE file[kFileSize] = {};
  for (std::size_t i = 0; i < 4; ++i) file[i] = kMagic[i];
  file[4] = kVersion;
  if (RAND_bytes(file + kHeaderSize, static_cast<int>(ProtectionKey::kSize)) != 1) return false;

  std::filesystem::path temp = path;
  temp += ".new." + std::to_string(::getpid()) + "." +
          std::to_string(reinterpret_cast<std::uintptr_t>(&temp));
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  if (ok) {
    ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, file, sizeof file) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
  }
  OPENSSL_cleanse(file, sizeof file);
  if (ok) {
    ok = ::link(temp.c_str(), path.c_str()) == 0 || errno == EEXIST;
  }
  ::unlink(temp.c_str());
  return ok;
}

}  // namespace

std::string ProtectionKey::fileName(const std::string& owner) {
  std::string name;
  for (unsigned char c : owner) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    if (plain) {
      name += static_cast<char>(c);
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      name += esc;
    }
  }
  return name + ".key";
}

std::optional<ProtectionKey::Bytes> ProtectionKey::load(const std::string& owner) {
  const std::filesystem::path path = sim::MachineRoot::folder("keys") / fileName(owner);
  std::lock_guard<std::mutex> lock(g_createLock);
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      Report(path, "is not a regular file; secrets cannot be protected or read");
      return std::nullopt;
    }
    // Still the key every stored secret needs, so it is used; but the user must know
    // that others could read it.
    if ((st.st_mode & 077) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
      Report(path, std::string("is open to other users (mode ") + mode + "); make it 0600");
    }
    std::optional<std::string> file = sim::ReadWholeFile(path);
    if (!file) {
      Report(path, "cannot be read; secrets cannot be protected or read");
      return std::nullopt;
    }
    std::optional<Bytes> key = Parse(*file);
    OPENSSL_cleanse(file->data(), file->size());
    if (!key) {
      Report(path, "is damaged (wrong size or not a key); it is left as it is");
      return key;
    }
    const std::filesystem::path record = IssuedRecordOf(path);
    const std::string recorded = RecordedCheck(record);
    const std::string check = CheckOf(*key);
    if (!recorded.empty() && recorded != check) {
      OPENSSL_cleanse(key->data(), key->size());
      Report(path, "is not the key the values protected here were made with (another key "
                   "replaced it); it and the values are left as they are. Restore the key, or "
                   "remove " + record.string() + " to start over with this one");
      return std::nullopt;
    }
    // A key issued before its check was kept: the check is taken from it now.
    if (recorded.empty() && !check.empty()) sim::WriteFileAtomic(record, check, 0600);
    return key;
  }
  std::error_code ec;
  if (std::filesystem::exists(IssuedRecordOf(path), ec)) {
    Report(path, "is missing, and values protected with it may exist; no new key is made. "
                 "Restore the key, or remove " + IssuedRecordOf(path).string() +
                 " to start over with a new one");
    return std::nullopt;
  }
  if (!CreateKeyFile(path)) {
    Report(path, "cannot be created");
    return std::nullopt;
  }
  std::optional<std::string> file = sim::ReadWholeFile(path);
  if (!file) return std::nullopt;
  std::optional<Bytes> key = Parse(*file);
  OPENSSL_cleanse(file->data(), file->size());
  // The key that won (another process may have made it first) is the one recorded.
  if (key) {
    const std::string check = CheckOf(*key);
    if (!check.empty() && RecordedCheck(IssuedRecordOf(path)) != check) {
      sim::WriteFileAtomic(IssuedRecordOf(path), check, 0600);
    }
  }
  return key;
}

std::string ProtectionKey::lastProblem() {
  std::lock_guard<std::mutex> lock(g_createLock);
  return g_lastProblem;
}
