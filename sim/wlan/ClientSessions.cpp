/*
 * Keeps client sessions by id and hands events to their sinks. mutex_ guards the map and the
 * registrations, while closed, inFlight and deliveringOn change inside the clock's change().
 * Delivery copies its targets under mutex_ and calls the sinks without it, so a callback can call
 * back into this class. Ending a session takes it out of the map first and then marks it closed.
 */
#include "sim/wlan/ClientSessions.h"

#include <vector>

#include "sim/core/Clock.h"

namespace sim {

namespace {

// Only a notification that reports a state can repeat without news; a second scan completing
// or a second connect attempt failing is an event of its own and always goes out.
bool reportsState(const WlanEvent& e) {
  return e.kind == WlanEvent::Kind::Radio || e.kind == WlanEvent::Kind::Signal;
}

}  // namespace

std::uint32_t ClientSessions::open() {
  std::lock_guard lock(mutex_);
  std::uint32_t id = next_++;
  sessions_[id] = std::make_shared<Session>();
  return id;
}

bool ClientSessions::exists(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  return sessions_.count(id) != 0;
}

bool ClientSessions::close(std::uint32_t id) {
  std::shared_ptr<Session> s;
  {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return false;
    // Keeps the session alive after the erase, for the wait below.
    s = it->second;
    sessions_.erase(it);
  }
  Clock& clock = Clock::get();
  bool own = false;
  clock.change([&] {
    s->closed = true;
    // deliveringOn is not reset after a callback, so it means something only while inFlight is
    // above 0.
    own = s->inFlight > 0 && s->deliveringOn == std::this_thread::get_id();
  });
  // Waits without mutex_, which the running callback may need to finish.
  if (!own) clock.wait(kForever, [&] { return s->inFlight == 0; });
  return true;
}

std::optional<DWORD> ClientSessions::registerSink(std::uint32_t id, DWORD sources, bool ignoreDuplicates,
                                                  Sink sink) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  Session& s = *it->second;
  DWORD previous = s.sources;
  s.sources = sources;
  s.ignoreDuplicates = ignoreDuplicates;
  s.sink = sources ? std::move(sink) : Sink{};
  // Forgets the last state, so the first one after a new registration goes out even if it repeats.
  s.last.reset();
  return previous;
}

void ClientSessions::deliver(const WlanEvent& event) {
  std::vector<std::pair<std::shared_ptr<Session>, Sink>> targets;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, s] : sessions_) {
      if (!s->sink || !(s->sources & event.source)) continue;
      if (s->ignoreDuplicates && reportsState(event)) {
        // One slot holds the last state of both kinds: radio A, signal B, radio A delivers all
        // three.
        if (s->last && *s->last == event) continue;
        s->last = event;
      }
      targets.emplace_back(s, s->sink);
    }
  }
  Clock& clock = Clock::get();
  for (auto& [s, sink] : targets) {
    bool go = false;
    // Checking closed and raising inFlight in one step means that a closer either sees this
    // callback and waits, or has already stopped it.
    clock.change([&] {
      go = !s->closed;
      if (go) {
        ++s->inFlight;
        s->deliveringOn = std::this_thread::get_id();
      }
    });
    if (!go) continue;
    sink(event);
    clock.change([&] { --s->inFlight; });
  }
}

void ClientSessions::clear() {
  std::map<std::uint32_t, std::shared_ptr<Session>> old;
  {
    std::lock_guard lock(mutex_);
    old.swap(sessions_);
  }
  Clock& clock = Clock::get();
  for (auto& [id, s] : old) {
    bool own = false;
    clock.change([&] {
      s->closed = true;
      own = s->inFlight > 0 && s->deliveringOn == std::this_thread::get_id();
    });
    if (!own) clock.wait(kForever, [&] { return s->inFlight == 0; });
  }
}

void ClientSessions::drop() {
  std::map<std::uint32_t, std::shared_ptr<Session>> old;
  {
    std::lock_guard lock(mutex_);
    old.swap(sessions_);
  }
  // Targets already copied by deliver() see closed and are skipped.
  Clock::get().change([&] {
    for (auto& [id, s] : old) s->closed = true;
  });
}

}  // namespace sim
