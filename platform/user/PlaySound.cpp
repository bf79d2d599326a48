// PlaySound without an audio device: the request is checked and logged, and counts as played.
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/MmSystem.h"
#include "platform/user/UserInternal.h"

namespace {

std::mutex g_soundMutex;
std::vector<plat::SoundRecord>& Sounds() {
  static auto* log = new std::vector<plat::SoundRecord>();
  return *log;
}

}  // namespace

namespace plat {

std::vector<SoundRecord> SoundLog() {
  std::lock_guard lock(g_soundMutex);
  return Sounds();
}

void ClearSoundLog() {
  std::lock_guard lock(g_soundMutex);
  Sounds().clear();
}

}  // namespace plat

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  std::string name;
  if (sound) {
    // A resource may be named by its id; memory images are not kept, only that one came.
    // SND_RESOURCE carries the memory bit: only a memory request without it is an image.
    const bool resource = (flags & SND_RESOURCE) == SND_RESOURCE;
    if (resource && IS_INTRESOURCE(sound)) {
      name = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(sound)));
    } else if (!resource && (flags & SND_MEMORY)) {
      name = "<memory>";
    } else {
      name = sound;
    }
  }
  std::lock_guard lock(g_soundMutex);
  Sounds().push_back(plat::SoundRecord{std::move(name), module, flags});
  return TRUE;
}
