// The service's client sessions (one per WlanOpenHandle) and the delivery of notifications to
// them. Delivery runs on the service's own thread (a sim::Clock event), one callback at a
// time; closing a session waits until no callback of it is running, so nothing is delivered
// after the close returns. A session closed from inside its own callback does not wait for
// itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "sim/wlan/WlanRecords.h"

namespace sim {

class ClientSessions {
 public:
  using Sink = std::function<void(const WlanEvent&)>;

  std::uint32_t open();
  // false for a session that does not exist.
  bool close(std::uint32_t id);
  bool exists(std::uint32_t id);
  // Sets or clears (sources 0) the session's registration; returns the previous sources.
  std::optional<DWORD> registerSink(std::uint32_t id, DWORD sources, bool ignoreDuplicates, Sink sink);
  // Delivers to every registered session whose sources include the event's.
  void deliver(const WlanEvent& event);
  // Ends every session (a stopped or rebuilt service), waiting as close() does.
  void clear();
  // Ends every session without waiting, for callers that hold a lock a callback may need;
  // callbacks running now finish, nothing new starts.
  void drop();

 private:
  struct Session {
    DWORD sources = 0;
    bool ignoreDuplicates = false;
    Sink sink;
    std::optional<WlanEvent> last;
    bool closed = false;
    int inFlight = 0;              // guarded by the clock's lock
    std::thread::id deliveringOn;  // guarded by the clock's lock
  };

  std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<Session>> sessions_;
  std::uint32_t next_ = 1;
};

}  // namespace sim
