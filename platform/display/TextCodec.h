// The model's window texts are in the machine's ANSI code page (platform/kernel/CodePage.h);
// X properties that carry UTF-8 (_NET_WM_NAME) get them converted.
#pragma once

#include <string>

namespace plat::display {

std::string AnsiToUtf8(const std::string& text);

}  // namespace plat::display
