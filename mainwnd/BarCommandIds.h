// The command ids of the main window's bar buttons (each button's control id), which the
// page host forwards and other code clicks.
#pragma once

#include "platform/Platform.h"

inline constexpr UINT kIdScrollLeft = 6256;
inline constexpr UINT kIdStatus = 1127;
inline constexpr UINT kIdNetwork = 1125;
inline constexpr UINT kIdProfile = 1124;
inline constexpr UINT kIdAdvanced = 1126;
inline constexpr UINT kIdWmm = 1278;
inline constexpr UINT kIdWps = 1279;
inline constexpr UINT kIdSso = 1370;
inline constexpr UINT kId80211n = 6251;
inline constexpr UINT kIdRadio = 6248;
inline constexpr UINT kIdAbout = 6252;
inline constexpr UINT kIdHelp = 6253;
inline constexpr UINT kIdScrollRight = 6257;
