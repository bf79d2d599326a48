// Turns a notification of the service into the WLAN_NOTIFICATION_DATA a client's callback
// receives, with the source's and code's data record behind pData, and calls the callback.
// The record lives only for the duration of the call, as on the platform.
#pragma once

#include "platform/wlanapi/WlanApi.h"
#include "sim/wlan/WlanRecords.h"

namespace plat {

class NotificationPacker {
 public:
  static void deliver(const sim::WlanEvent& event, WLAN_NOTIFICATION_CALLBACK callback, PVOID context);
};

}  // namespace plat
