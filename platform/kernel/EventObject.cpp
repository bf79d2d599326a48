/*
 * Flips the signalled flag through Clock::change; the reset mode matters only in acquire.
 */
#include "platform/kernel/EventObject.h"

#include "sim/core/Clock.h"

namespace plat {

void EventObject::set() {
  sim::Clock::get().change([this] { signalled_ = true; });
}

void EventObject::reset() {
  sim::Clock::get().change([this] { signalled_ = false; });
}

}  // namespace plat
