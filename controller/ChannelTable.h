// Channel numbers and centre frequencies, and the channels each country region allows.
#pragma once

#include "platform/Platform.h"

struct ChannelFreq {
  int nChannel;
  unsigned uFreqKHz;
};

inline constexpr int kChannelFreqRows = 49;
extern ChannelFreq g_ChannelFreqTable[kChannelFreqRows];
extern int g_nChannelFreqCount;
// Numbers the Japan rows from g_nJapanChannelBase (208, 212, 216 by default).
void InitJapanChannelNumbers();

