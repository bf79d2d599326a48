// Fonts made while the program builds its first windows, laid out on a start-up thread as
// they are made. A font's first layout at a new size costs about a millisecond (fontconfig's
// match, the face at that size); done beside the build, the first paint that draws in the
// font finds it ready.
#pragma once

#include <chrono>
#include <memory>

namespace plat::gdi {

class Font;

// Takes the fonts made from now on, until StopWarmingFonts or until `limit` has passed.
void StartWarmingFonts(std::chrono::milliseconds limit);
// A font just made (any thread): queued while fonts are taken, else nothing.
void WarmLater(const std::shared_ptr<Font>& font);
// Takes no more fonts; those queued are still laid out.
void StopWarmingFonts();

}  // namespace plat::gdi
