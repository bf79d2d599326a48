// What one open certificate store holds: the encoded certificates of its folder, in the order
// of the file names, and the friendly names kept beside them. Shared by the store's handles
// and by every context it handed out.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

class StoreContents {
 public:
  struct Entry {
    std::vector<BYTE> der;
    std::string sha1Hex;  // lower case
    BYTE sha1[20];
  };

  static std::shared_ptr<StoreContents> load(const std::filesystem::path& folder);

  std::size_t size() const;
  std::shared_ptr<const Entry> at(std::size_t index) const;
  // The index of the certificate with this SHA-1 at or after from, or nullopt.
  std::optional<std::size_t> findSha1(const BYTE* sha1, std::size_t from) const;

  std::optional<std::string> friendlyName(const std::string& sha1Hex) const;
  // Empty removes the name. False when the side file cannot be written.
  bool setFriendlyName(const std::string& sha1Hex, const std::optional<std::string>& utf8);

  // Writes the certificate's file and appends it; the index of the new or existing entry.
  enum class AddResult { Added, Existing, Failed };
  AddResult add(const std::vector<BYTE>& der, std::size_t* index);

  static void sha1Of(const std::vector<BYTE>& der, BYTE out[20]);
  static std::string hexOf(const BYTE* bytes, std::size_t count);

 private:
  bool saveFriendlyNames() const;

  std::filesystem::path folder_;
  mutable std::mutex lock_;
  std::vector<std::shared_ptr<const Entry>> entries_;
  std::map<std::string, std::string> friendlyNames_;
};
