// Screenshot files of one folder: numbered in the order taken and named after the window
// ("0003-wireless-settings.png"), each written whole or not at all.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/Screenshot.h"

namespace plat::display {

class ScreenshotWriter {
 public:
  explicit ScreenshotWriter(std::string folder) : folder_(std::move(folder)) {}

  // Makes the folder ready for a new run: creates it, removes the numbered screenshots an
  // earlier run wrote there (only names this writer gives, nothing else the folder holds)
  // and checks that a file can be written. False, with the reason in *why, when it cannot.
  bool prepare(std::string* why = nullptr);
  // Writes image as the next numbered file named after hwnd's caption (else its class).
  // Returns the path, or "" when the folder or file cannot be written.
  std::string write(HWND hwnd, const RgbaImage& image);
  std::vector<std::string> written() const;
  const std::string& folder() const { return folder_; }

  // A file name part made of the text's letters and digits in lower case, runs of anything
  // else as one '-', at most 40 characters; "window" when nothing is left.
  static std::string slug(const std::string& text);
  // True for the names write() gives ("0012-wireless-settings.png") and for the temporary
  // of one that was cut short ("0012-....png.part").
  static bool isOwnFileName(const std::string& name);
  // Writes through a temporary beside path, so a reader never sees half a PNG.
  static bool saveAtomically(const RgbaImage& image, const std::string& path);

 private:
  std::string folder_;
  mutable std::mutex mutex_;
  int next_ = 1;
  std::vector<std::string> written_;
};

}  // namespace plat::display
