/*
 * Saves window pictures as numbered PNG files and clears out those of an earlier run. For a new
 * run prepare() comes first: it creates the folder and removes files that isOwnFileName()
 * recognises. Then write() joins the next number and the slug of the caption into a name and saves
 * through a temporary file. One mutex guards the counter and the list of written paths.
 */
#include "platform/display/ScreenshotWriter.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/user/WinUser.h"

namespace plat::display {

namespace {

// The buffer cuts captions at 255 characters. An empty caption falls back to the class name, and
// if that fails too, slug() turns the empty string into "window".
std::string NameOf(HWND hwnd) {
  char buffer[256];
  int n = GetWindowTextA(hwnd, buffer, sizeof(buffer));
  if (n <= 0) n = GetClassNameA(hwnd, buffer, sizeof(buffer));
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string ScreenshotWriter::slug(const std::string& text) {
  constexpr size_t kMaxLength = 40;
  std::string out;
  bool gap = false;
  for (unsigned char c : text) {
    if (out.size() >= kMaxLength) break;
    if (c < 0x80 && std::isalnum(c)) {
      // The dash waits for the next letter or digit, so a run of other characters gives a single
      // one: "Wireless Settings (2)" becomes "wireless-settings-2".
      if (gap && !out.empty()) out += '-';
      out += static_cast<char>(std::tolower(c));
      gap = false;
    } else {
      gap = true;
    }
  }
  if (out.size() > kMaxLength) out.resize(kMaxLength);
  return out.empty() ? "window" : out;
}

bool ScreenshotWriter::isOwnFileName(const std::string& name) {
  constexpr size_t kDigits = 4;
  std::string_view rest(name);
  if (rest.ends_with(".part")) rest.remove_suffix(5);
  if (!rest.ends_with(".png")) return false;
  rest.remove_suffix(4);
  // At least one character must follow the dash, six in all as in "0001-a", so front() and back()
  // below have something to read.
  if (rest.size() < kDigits + 2 || rest[kDigits] != '-') return false;
  for (size_t i = 0; i < kDigits; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  }
  // The rest must be a slug as slug() makes it: lower-case letters and digits in runs
  // joined by single '-'.
  const std::string_view part = rest.substr(kDigits + 1);
  if (part.front() == '-' || part.back() == '-') return false;
  char previous = 0;
  for (char c : part) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && !(c == '-' && previous != '-')) return false;
    previous = c;
  }
  return true;
}

bool ScreenshotWriter::prepare(std::string* why) {
  std::lock_guard lock(mutex_);
  const std::filesystem::path folder(folder_);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) {
    if (why) *why = ec ? ec.message() : std::string("not a folder");
    return false;
  }
  // Files of an earlier run would otherwise mix with this run's under the same numbers.
  std::vector<std::filesystem::path> stale;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && isOwnFileName(entry.path().filename().string())) {
      stale.push_back(entry.path());
    }
  }
  // Removal follows the scan, so the folder does not change under the iterator; a file that cannot
  // be removed does not fail prepare().
  for (const auto& path : stale) std::filesystem::remove(path, ec);
  if (access(folder_.c_str(), W_OK | X_OK) != 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  return true;
}

bool ScreenshotWriter::saveAtomically(const RgbaImage& image, const std::string& path) {
  const std::string temporary = path + ".part";
  if (!SavePng(image, temporary)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  // Both names are in one folder, so the rename puts the finished file in place in a single step.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string ScreenshotWriter::write(HWND hwnd, const RgbaImage& image) {
  if (image.empty()) return {};
  // The caption is read before locking, since asking a window for its text can run its message
  // handler.
  const std::string name = slug(NameOf(hwnd));
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  char number[16];
  std::snprintf(number, sizeof(number), "%04d", next_);
  const std::string path = (std::filesystem::path(folder_) / (std::string(number) + "-" + name + ".png")).string();
  if (!saveAtomically(image, path)) return {};
  // The number advances only after a successful save, so a failed write leaves no gap.
  ++next_;
  written_.push_back(path);
  return path;
}

std::vector<std::string> ScreenshotWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace plat::display
