// The system-preferred random generator: what it refuses, and that what it gives is random
// across the whole of a large request.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/crypt/SystemRandom.h"

namespace {

// The algorithm field only says whether a handle is passed, and the buffer field whether a buffer
// is. Neither value reaches the call itself.
struct Refusal {
  const char* name;
  BCRYPT_ALG_HANDLE algorithm;
  bool buffer;
  ULONG size;
  ULONG flags;
  NTSTATUS expected;
};

class SystemRandomRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(SystemRandomRefusalTest, IsRefusedAndLeavesTheBuffer) {
  const Refusal& r = GetParam();
  BYTE bytes[16] = {};
  // Lends its address as a non-null handle, so the 1 in the table is not used as a pointer.
  int handle = 0;
  EXPECT_EQ(BCryptGenRandom(r.algorithm ? &handle : nullptr, r.buffer ? bytes : nullptr, r.size, r.flags), r.expected);
  EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [](BYTE b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, SystemRandomRefusalTest,
    ::testing::Values(Refusal{"AnAlgorithmHandle", reinterpret_cast<BCRYPT_ALG_HANDLE>(1), true, 16,
                              BCRYPT_USE_SYSTEM_PREFERRED_RNG, STATUS_INVALID_HANDLE},
                      Refusal{"NoPreferredFlag", nullptr, true, 16, 0, STATUS_INVALID_PARAMETER},
                      Refusal{"NoBuffer", nullptr, false, 16, BCRYPT_USE_SYSTEM_PREFERRED_RNG, STATUS_INVALID_PARAMETER}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// With size 0 a null buffer is accepted, although the same null buffer with size 16 is refused
// above. A buffer that is given stays untouched.
TEST(SystemRandomTest, NothingToFillSucceedsWithOrWithoutABuffer) {
  EXPECT_EQ(BCryptGenRandom(nullptr, nullptr, 0, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
  BYTE one = 0;
  EXPECT_EQ(BCryptGenRandom(nullptr, &one, 0, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
  EXPECT_EQ(one, 0);
}

TEST(SystemRandomTest, ALargeRequestIsFilledToItsLastByteAndTwoDrawsDiffer) {
  // Larger than one read of the kernel's generator gives at once.
  const ULONG size = (40u << 20) + 3;
  // Zeroed first, so a stretch that was not filled shows up as zeros. The size is 41,943,043
  // bytes: 10,240 stretches of 4096 and a last one of 3.
  std::vector<BYTE> first(size, 0), second(size, 0);
  ASSERT_EQ(BCryptGenRandom(nullptr, first.data(), size, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
  ASSERT_EQ(BCryptGenRandom(nullptr, second.data(), size, BCRYPT_USE_SYSTEM_PREFERRED_RNG), STATUS_SUCCESS);
  EXPECT_NE(first, second);
  // Every 4 KB stretch, the last one too, holds something other than zeros.
  for (std::size_t at = 0; at < size; at += 4096) {
    // The minimum ends the last stretch at the size: it starts at 41,943,040 and holds 3 bytes,
    // not 4096.
    const auto end = first.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(size, at + 4096));
    EXPECT_TRUE(std::any_of(first.begin() + static_cast<std::ptrdiff_t>(at), end, [](BYTE b) { return b != 0; }))
        << "zeros from byte " << at;
  }
  // Three random bytes are all zero about once in 16,777,216 draws, so a nonzero byte at the end
  // of either draw is enough here.
  EXPECT_TRUE(std::any_of(first.end() - 3, first.end(), [](BYTE b) { return b != 0; }) ||
              std::any_of(second.end() - 3, second.end(), [](BYTE b) { return b != 0; }));
}

}  // namespace
