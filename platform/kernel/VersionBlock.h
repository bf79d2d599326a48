// The version-information block GetFileVersionInfoA hands out, and the reading of it for
// VerQueryValueA. The block comes back from the program, so it is read through a bounded
// cursor: its header states its length and every record is checked against it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/Version.h"

namespace plat {

class VersionBlock {
 public:
  static std::vector<BYTE> build(const FileVersionRecord& record, DWORD fileType);

  struct Value {
    const BYTE* data;
    UINT length;
  };
  // The value at subBlock, or nullopt when there is none or the block is not one of ours.
  static std::optional<Value> query(const BYTE* block, const std::string& subBlock);

  static constexpr DWORD kMagic = 0x49564B53;  // "SKVI"
  static constexpr DWORD kTranslation = 0x04B00409;  // language 0x0409, code page 0x04B0
};

}  // namespace plat
