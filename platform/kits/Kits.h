// The kits the program's controls are written over.
#pragma once

#include "platform/kits/CCeXDib.h"
#include "platform/kits/CProgressCtrlX.h"
#include "platform/kits/CQuickList.h"
#include "platform/kits/Gradient.h"
#include "platform/kits/OrloMenu.h"
#include "platform/kits/PlatRand.h"
#include "platform/kits/QuickListCell.h"
