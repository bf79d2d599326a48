// The crypto library mapped on first use: a process that has not called it has not mapped it,
// and the first call, whichever function it is, reaches the function with every argument as
// the caller passed it (six in registers and one on the stack, or a variadic list), also
// when several threads make their first call at once.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>


namespace {

bool CryptoMapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find("libcrypto.so") != std::string::npos) return true;
  }
  return false;
}

// Runs body in a child process, which starts without the library; the body's result is the
// child's exit status (0: all well).
int InFreshChild(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (CryptoMapped()) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Each case needs a process that has not mapped the library yet (CTest runs each on its own).
#define SKIP_UNLESS_UNMAPPED() \
  if (CryptoMapped()) GTEST_SKIP() << "the library is mapped in this process already"

TEST(LibCryptoTest, TheFirstCallGetsEveryArgumentAlsoOneOnTheStack) {
  SKIP_UNLESS_UNMAPPED();
  // PBKDF2-HMAC-SHA1 of "password" and "salt", one iteration, 20 bytes (RFC 6070): seven
  // arguments, the last on the stack.
  const int status = InFreshChild([] {
    unsigned char key[20] = {};
    if (PKCS5_PBKDF2_HMAC_SHA1("password", 8, reinterpret_cast<const unsigned char*>("salt"), 4, 1,
                               sizeof key, key) != 1) {
      return 1;
    }
    const unsigned char expected[20] = {0x0c, 0x60, 0xc8, 0x0f, 0x96, 0x1f, 0x0e, 0x71, 0xf3, 0xa9,
                                        0xb5, 0x24, 0xaf, 0x60, 0x12, 0x06, 0x2f, 0xe0, 0x37, 0xa6};
    if (std::memcmp(key, expected, sizeof key) != 0) return 2;
    return CryptoMapped() ? 0 : 3;
  });
  EXPECT_EQ(status, 0);
}

TEST(LibCryptoTest, AVariadicFirstCallKeepsItsList) {
  SKIP_UNLESS_UNMAPPED();
  const int status = InFreshChild([] {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (key == nullptr) return 1;
    EVP_PKEY_free(key);
    return 0;
  });
  EXPECT_EQ(status, 0);
}

TEST(LibCryptoTest, ThreadsThatCallFirstAtOnceAllGetTheFunction) {
  SKIP_UNLESS_UNMAPPED();
  const int status = InFreshChild([] {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        ready.fetch_add(1);
        while (ready.load() < kThreads) {
        }
        unsigned char bytes[32] = {};
        unsigned char digest[EVP_MAX_MD_SIZE] = {};
        unsigned int length = 0;
        if (RAND_bytes(bytes, sizeof bytes) != 1 ||
            EVP_Digest(bytes, sizeof bytes, digest, &length, EVP_sha256(), nullptr) != 1 || length != 32) {
          failed.fetch_add(1);
        }
      });
    }
    for (auto& t : threads) t.join();
    return failed.load() == 0 ? 0 : 1;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
