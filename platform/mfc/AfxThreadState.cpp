/*
 * Gives each thread its own framework state, created on its first call.
 */
#include "platform/mfc/AfxThreadState.h"

AfxThreadState& AfxThreadState::Get() {
  thread_local AfxThreadState state;
  return state;
}
