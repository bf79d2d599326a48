// One run of text drawn at a device position in the DC's font and colours: the text cell
// filled with the background colour first when the DC's background mode is OPAQUE.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/DeviceContext.h"

namespace plat::gdi {

// (x, y) is the top-left of the cell in device coordinates. Returns the run's width.
int DrawTextRun(DeviceContext& dc, Bitmap& target, const Region& visible, int x, int y,
                std::u32string_view text, const std::vector<std::pair<int, int>>& underline = {},
                bool underlineOnly = false);
// Width of text in the DC's font.
int RunWidth(const DeviceContext& dc, std::u32string_view text);

}  // namespace plat::gdi
