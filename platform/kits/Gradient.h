// Colour gradients drawn column by column (or row by row): an even run through any number of
// stops, so a three-colour bar goes start -> middle -> end over its length.
#pragma once

#include <span>

#include "platform/Platform.h"

namespace kits {

// The colour at position pos of length (0 <= pos < length) on a gradient through the stops.
COLORREF GradientColorAt(std::span<const COLORREF> stops, int pos, int length);
// Fills rect with the gradient, left to right (or top to bottom when vertical); the stops
// are spread over `span` pixels starting `offset` pixels before the rectangle, so a bar
// shows the part of the full gradient its position reaches and an offset can scroll it.
void FillGradient(HDC hdc, const RECT& rect, std::span<const COLORREF> stops, int span,
                  int offset = 0, bool vertical = false);

}  // namespace kits
