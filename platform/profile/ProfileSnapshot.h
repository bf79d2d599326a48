// A private-profile file as last read: its text, its lines, and an index of its sections and
// keys, so that a lookup costs the same however long the file is. The snapshots of the files
// read are kept and read again only when the file changed on disk (its identity, size or
// times differ) or this process wrote it, so a reader sees what reading the file would give.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/profile/IniText.h"

namespace plat {

class ProfileSnapshot {
 public:
  // text: the file's bytes; nullopt for a missing or unreadable file (read as empty).
  explicit ProfileSnapshot(std::optional<std::string> text);
  ProfileSnapshot(const ProfileSnapshot&) = delete;
  ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;

  bool exists() const { return exists_; }
  const IniText& ini() const { return ini_; }
  // As IniText's lookups (the first section of the name, the first key in it), indexed.
  std::optional<std::size_t> findSection(std::string_view name) const;
  std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const;

  // The snapshot of the file as it is now.
  // `quietFrom`, when given, is the change watch's moment from which it holds while nothing
  // changes (0 when it does not rest on the watch).
  static std::shared_ptr<const ProfileSnapshot> of(const std::filesystem::path& file,
                                                   std::uint64_t* quietFrom = nullptr);
  // Drops what is kept of the file (after this process replaced it).
  static void forget(const std::filesystem::path& file);

 private:
  const std::string text_;  // the lines are views into it
  const bool exists_;
  const IniText ini_;
  std::unordered_map<std::string, std::size_t> sections_;
  std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keys_;
};

}  // namespace plat
