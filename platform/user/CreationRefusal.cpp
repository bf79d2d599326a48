/*
 * Keeps one process-wide predicate under a mutex; one function replaces it and the other consults
 * it.
 */
#include "platform/user/CreationRefusal.h"

#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::function<bool(const CreateRequest&)> g_refuse;
}  // namespace

void RefuseWindowCreation(std::function<bool(const CreateRequest&)> refuse) {
  std::lock_guard lock(g_mutex);
  g_refuse = std::move(refuse);
}

bool WindowCreationRefused(const CreateRequest& request) {
  std::function<bool(const CreateRequest&)> refuse;
  {
    // Copied so that it runs unlocked and may itself change the refusal.
    std::lock_guard lock(g_mutex);
    refuse = g_refuse;
  }
  return refuse && refuse(request);
}

}  // namespace plat
