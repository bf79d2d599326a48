#include "sim/registry/RegistryGeneration.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>

namespace sim {

namespace {

constexpr std::uint64_t kUntrusted = 1;

std::atomic_ref<std::uint64_t> Shared(std::uint64_t* count) { return std::atomic_ref<std::uint64_t>(*count); }

}  // namespace

RegistryGeneration::~RegistryGeneration() {
  if (count_) ::munmap(count_, sizeof *count_);
}

bool RegistryGeneration::open(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The block is taken on the disk before the count is mapped: a store into a page the disk
  // has no room for would end the process. Several processes may grow a new file at once;
  // allocating what is there already keeps the zero (or the count) it holds.
  const bool ok = ::posix_fallocate(fd, 0, sizeof(std::uint64_t)) == 0;
  void* map = ok ? ::mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return false;
  count_ = static_cast<std::uint64_t*>(map);
  return true;
}

std::uint64_t RegistryGeneration::read() const {
  return count_ ? Shared(count_).load(std::memory_order_acquire) : kUntrusted;
}

void RegistryGeneration::beginWrite() {
  if (!count_) return;
  auto shared = Shared(count_);
  const std::uint64_t now = shared.load(std::memory_order_relaxed);
  if (trusted(now)) shared.store(now + 1, std::memory_order_seq_cst);
}

void RegistryGeneration::endWrite() {
  if (!count_) return;
  auto shared = Shared(count_);
  shared.store((shared.load(std::memory_order_relaxed) | 1) + 1, std::memory_order_release);
}

}  // namespace sim
