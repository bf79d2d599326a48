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
    std::filesystem::create_directories(to, ec);
    // Folders and files only: a socket a program left behind is no stored state.
    for (auto it = std::filesystem::recursive_directory_iterator(from, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::filesystem::path target = to / std::filesystem::relative(it->path(), from);
      if (it->is_directory()) {
        std::filesystem::create_directories(target, ec);
      } else if (it->is_regular_file()) {
        std::filesystem::copy_file(it->path(), target, ec);
      }
      std::filesystem::permissions(target, it->status().permissions(), ec);
    }
    std::filesystem::permissions(to, std::filesystem::status(from).permissions(), ec);
  }

  std::filesystem::path root_;
  std::filesystem::path copy_;
};

}  // namespace testsupport
