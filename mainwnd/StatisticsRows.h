// The rows of the statistics tabs: label string, label and value controls, and where each
// label sits, shared by both tabs' set-up.
#pragma once

#include "platform/Platform.h"

struct StatisticsRow {
  int labelId;
  int valueId;
  UINT stringId;
  bool shown;
};

// Captions every label of the page from its string and hides the rows not shown.
void PlaceStatisticsRows(CDialog* page, const StatisticsRow* rows, int count);
