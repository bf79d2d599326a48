// The pages of this folder show their controls as they initialise, each at its place with the
// caption its string gives (0: the template's text), from a table beside the page.
#pragma once

#include <span>

#include "platform/Platform.h"

struct ControlCaption {
  int id;
  UINT stringId;
};

void ShowControlsWithCaptions(CWnd* dialog, std::span<const ControlCaption> captions);
