// A count every process on one machine root shares, kept in a small file beside the registry
// database and mapped into memory, so that reading it costs no system call. A writer makes it
// odd once it holds the database's write lock and one higher (even) when its transaction has
// ended, committed or not. A reader that finds the same even count before and after what it
// read from the database knows that no write overlapped the read, and that what it read stays
// true for as long as the count stays the same: that is what lets the registry answer from
// memory (RegistryCache).
//
// A writer killed inside its transaction leaves the count odd, and an odd count trusts
// nothing: every read goes to the database until the next write ends (the registry ends one at
// its open for that reason).
#pragma once

#include <cstdint>
#include <filesystem>

namespace sim {

class RegistryGeneration {
 public:
  RegistryGeneration() = default;
  ~RegistryGeneration();
  RegistryGeneration(const RegistryGeneration&) = delete;
  RegistryGeneration& operator=(const RegistryGeneration&) = delete;

  // Maps the count of the file (made 0600 and zero when missing). false when it cannot be
  // shared: the count then reads odd for good, and nothing is kept in memory.
  bool open(const std::filesystem::path& file);
  // The count now; odd while a write is open (or was cut off).
  std::uint64_t read() const;
  static bool trusted(std::uint64_t count) { return (count & 1) == 0; }

  // Around a write transaction, with the database's write lock held.
  void beginWrite();
  void endWrite();

 private:
  std::uint64_t* count_ = nullptr;  // in the shared mapping
};

}  // namespace sim
