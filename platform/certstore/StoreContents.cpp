/*
 * Loads a folder of certificates into memory, looks them up by index or SHA-1, and writes added
 * certificates and friendly names back to that folder. Each certificate becomes an immutable,
 * shared entry whose hash is computed once; its lower-case hex form names the file of an added
 * certificate and has the same form as the keys of the friendly names. Entries are appended and
 * not removed, so an index stays valid for the life of the object. One mutex guards both the list
 * and the names once load has returned.
 */
#include "platform/certstore/StoreContents.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "platform/certstore/CertificateFile.h"
#include "sim/core/MachineRoot.h"

namespace {

constexpr const char* kFriendlyNamesFile = "friendlynames.txt";

std::shared_ptr<const StoreContents::Entry> MakeEntry(std::vector<BYTE> der) {
  auto entry = std::make_shared<StoreContents::Entry>();
  entry->der = std::move(der);
  StoreContents::sha1Of(entry->der, entry->sha1);
  entry->sha1Hex = StoreContents::hexOf(entry->sha1, sizeof entry->sha1);
  return entry;
}

// Upper-case digits are refused because hexOf writes lower case, so such a key would not match an
// entry's sha1Hex.
bool IsSha1Hex(const std::string& text) {
  return text.size() == 40 &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

void StoreContents::sha1Of(const std::vector<BYTE>& der, BYTE out[20]) {
  unsigned int length = 0;
  if (EVP_Digest(der.data(), der.size(), out, &length, EVP_sha1(), nullptr) != 1) {
    std::memset(out, 0, 20);
  }
}

std::string StoreContents::hexOf(const BYTE* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

std::shared_ptr<StoreContents> StoreContents::load(const std::filesystem::path& folder) {
  // No lock is needed while loading, as no other thread can reach the object yet.
  auto contents = std::make_shared<StoreContents>();
  contents->folder_ = folder;
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
    if (item.is_regular_file(ec) && CertificateFile::isCertificateFile(item.path())) {
      files.push_back(item.path());
    }
  }
  // Directory iteration has no defined order; sorting makes the indexes repeatable from one load
  // to the next.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    // A file may yield several entries. Duplicates are kept here, unlike in add, and findSha1 can
    // step through them when from is the last hit plus one.
    for (auto& der : CertificateFile::read(file)) contents->entries_.push_back(MakeEntry(std::move(der)));
  }
  if (const auto text = sim::ReadWholeFile(folder / kFriendlyNamesFile)) {
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The line splits at its first blank, so the name itself may contain blanks. When a hash
      // occurs twice, the later line wins.
      const std::size_t blank = line.find(' ');
      if (blank == std::string::npos) continue;
      const std::string hash = line.substr(0, blank);
      if (IsSha1Hex(hash)) contents->friendlyNames_[hash] = line.substr(blank + 1);
    }
  }
  return contents;
}

std::size_t StoreContents::size() const {
  std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}

std::shared_ptr<const StoreContents::Entry> StoreContents::at(std::size_t index) const {
  std::lock_guard<std::mutex> hold(lock_);
  // The returned pointer shares ownership, so the entry stays alive even if the vector reallocates
  // or the store goes away.
  return index < entries_.size() ? entries_[index] : nullptr;
}

std::optional<std::size_t> StoreContents::findSha1(const BYTE* sha1, std::size_t from) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (std::size_t i = from; i < entries_.size(); ++i) {
    if (std::memcmp(entries_[i]->sha1, sha1, 20) == 0) return i;
  }
  return std::nullopt;
}

std::optional<std::string> StoreContents::friendlyName(const std::string& sha1Hex) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto it = friendlyNames_.find(sha1Hex);
  if (it == friendlyNames_.end()) return std::nullopt;
  return it->second;
}

bool StoreContents::setFriendlyName(const std::string& sha1Hex,
                                    const std::optional<std::string>& utf8) {
  std::lock_guard<std::mutex> hold(lock_);
  if (utf8 && !utf8->empty()) {
    // One line a name: a line break would start a record of its own.
    std::string name = *utf8;
    std::replace(name.begin(), name.end(), '\n', ' ');
    std::replace(name.begin(), name.end(), '\r', ' ');
    friendlyNames_[sha1Hex] = name;
  } else {
    friendlyNames_.erase(sha1Hex);
  }
  return saveFriendlyNames();
}

// The caller must already hold lock_; std::mutex is not recursive, so locking again here would be
// an error. The whole map is rewritten on each call.
bool StoreContents::saveFriendlyNames() const {
  std::string text;
  for (const auto& [hash, name] : friendlyNames_) text += hash + " " + name + "\n";
  return sim::WriteFileAtomic(folder_ / kFriendlyNamesFile, text);
}

StoreContents::AddResult StoreContents::add(const std::vector<BYTE>& der, std::size_t* index) {
  // Hashing needs no shared state, so it is done before the lock is taken.
  auto entry = MakeEntry(der);
  std::lock_guard<std::mutex> hold(lock_);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (std::memcmp(entries_[i]->sha1, entry->sha1, 20) == 0) {
      *index = i;
      return AddResult::Existing;
    }
  }
  const std::string file = CertificateFile::fileNameFor(entry->sha1Hex);
  // The file is written before the list grows, so a failed write leaves the entries and *index as
  // they were. The new entry goes last for now; the next load places it by file name.
  if (!sim::WriteFileAtomic(folder_ / file,
                            std::string_view(reinterpret_cast<const char*>(der.data()), der.size()))) {
    return AddResult::Failed;
  }
  entries_.push_back(entry);
  *index = entries_.size() - 1;
  return AddResult::Added;
}
