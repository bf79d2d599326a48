// A copy of a machine root, put back in place before each round of a kill test: every round
// starts from the same stored bytes.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class RootSnapshot {
 public:
  explicit RootSnapshot(std::filesystem::path root) : root_(std::move(root)), copy_(root_.string() + ".snapshot") {}
  ~RootSnapshot() {
    std::error_code ec;
    std::filesystem::remove_all(copy_, ec);
  }
  RootSnapshot(const RootSnapshot&) = delete;
  RootSnapshot& operator=(const RootSnapshot&) = delete;

  void take() const { replace(root_, copy_); }
  void restore() const { replace(copy_, root_); }

 private:
  static void replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::remove_all(to, ec);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks, ec);
    // The permissions of the root itself go with it (copy makes the top folder anew).
    std::filesystem::permissions(to, std::filesystem::status(from).permissions(), ec);
  }

  std::filesystem::path root_;
  std::filesystem::path copy_;
};

}  // namespace testsupport
