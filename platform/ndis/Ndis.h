// Everything of NDIS the program and the simulated driver share.
#pragma once

#include "platform/ndis/BssidListCursor.h"
#include "platform/ndis/ByteReader.h"
#include "platform/ndis/ElementCursor.h"
#include "platform/ndis/NdisOids.h"
#include "platform/ndis/NdisRecords.h"
