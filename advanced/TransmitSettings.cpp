#include "advanced/TransmitSettings.h"

DWORD g_TransmitSetting = 0;
BYTE g_TxConfigBlock[32] = {0};
