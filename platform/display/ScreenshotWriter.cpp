#include "platform/display/ScreenshotWriter.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/user/WinUser.h"

namespace plat::display {

namespace {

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

bool ScreenshotWriter::saveAtomically(const RgbaImage& image, const std::string& path) {
  const std::string temporary = path + ".part";
  if (!SavePng(image, temporary)) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

std::string ScreenshotWriter::write(HWND hwnd, const RgbaImage& image) {
  if (image.empty()) return {};
  const std::string name = slug(NameOf(hwnd));
  std::lock_guard lock(mutex_);
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  char number[16];
  std::snprintf(number, sizeof(number), "%04d", next_);
  const std::string path = (std::filesystem::path(folder_) / (std::string(number) + "-" + name + ".png")).string();
  if (!saveAtomically(image, path)) return {};
  ++next_;
  written_.push_back(path);
  return path;
}

std::vector<std::string> ScreenshotWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

}  // namespace plat::display
