// The crypto library, mapped the first time the machine uses it.
//
// Certificates, the data-protection cipher, key checks and random numbers all come from the
// crypto library, and it is the largest library the program links: mapping and relocating it
// costs a start a few milliseconds, for work that a start does not need. So the program does
// not link it. Each of its functions that the machine calls is defined here as a stub of the
// same name that jumps to the library's own, and the first call of any of them maps the
// library and binds every stub (thread-safe). Callers use the library's headers and call its
// functions as usual. The start does not use it: the main window's pages draw without it.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

// Every function of the crypto library that the machine calls. A function missing here is a
// link error, not a silent fallback.
#define SKYLET_CRYPTO_FUNCTIONS(X) \
  X(ASN1_STRING_get0_data) \
  X(ASN1_STRING_length) \
  X(ASN1_STRING_to_UTF8) \
  X(ASN1_TIME_to_tm) \
  X(BIO_free) \
  X(BIO_new_mem_buf) \
  X(BN_bin2bn) \
  X(BN_free) \
  X(BN_to_ASN1_INTEGER) \
  X(CRYPTO_clear_free) \
  X(CRYPTO_free) \
  X(CRYPTO_memcmp) \
  X(EVP_CIPHER_CTX_ctrl) \
  X(EVP_CIPHER_CTX_free) \
  X(EVP_CIPHER_CTX_new) \
  X(EVP_DecryptFinal_ex) \
  X(EVP_DecryptInit_ex) \
  X(EVP_DecryptUpdate) \
  X(EVP_Digest) \
  X(EVP_EncryptFinal_ex) \
  X(EVP_EncryptInit_ex) \
  X(EVP_EncryptUpdate) \
  X(EVP_PKEY_Q_keygen) \
  X(EVP_PKEY_free) \
  X(EVP_aes_256_gcm) \
  X(EVP_md5) \
  X(EVP_sha1) \
  X(EVP_sha256) \
  X(GENERAL_NAMES_free) \
  X(OBJ_nid2obj) \
  X(OBJ_obj2txt) \
  X(OPENSSL_cleanse) \
  X(OPENSSL_sk_num) \
  X(OPENSSL_sk_value) \
  X(PEM_read_bio) \
  X(PKCS5_PBKDF2_HMAC_SHA1) \
  X(RAND_bytes) \
  X(X509V3_EXT_conf_nid) \
  X(X509V3_set_ctx) \
  X(X509_EXTENSION_free) \
  X(X509_NAME_ENTRY_get_data) \
  X(X509_NAME_add_entry_by_txt) \
  X(X509_NAME_entry_count) \
  X(X509_NAME_get_entry) \
  X(X509_NAME_get_index_by_NID) \
  X(X509_add_ext) \
  X(X509_free) \
  X(X509_get0_notAfter) \
  X(X509_get0_notBefore) \
  X(X509_get0_serialNumber) \
  X(X509_get_ext_d2i) \
  X(X509_get_issuer_name) \
  X(X509_get_serialNumber) \
  X(X509_get_signature_nid) \
  X(X509_get_subject_name) \
  X(X509_get_version) \
  X(X509_getm_notAfter) \
  X(X509_getm_notBefore) \
  X(X509_new) \
  X(X509_set_issuer_name) \
  X(X509_set_pubkey) \
  X(X509_set_version) \
  X(X509_sign) \
  X(X509_time_adj_ex) \
  X(d2i_X509) \
  X(i2d_PrivateKey) \
  X(i2d_X509) \
  X(i2d_X509_NAME)

// The address each stub jumps to: null until the library is mapped.
extern "C" {
#define SKYLET_CRYPTO_SLOT(name) __attribute__((visibility("hidden"))) void* skylet_crypto_##name = nullptr;
SKYLET_CRYPTO_FUNCTIONS(SKYLET_CRYPTO_SLOT)
#undef SKYLET_CRYPTO_SLOT
}

namespace {

constexpr char kLibrary[] = "libcrypto.so.3";

void Bind(void* library, const char* name, void** slot) {
  void* symbol = ::dlsym(library, name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "skylet: %s has no %s\n", kLibrary, name);
    std::abort();
  }
  __atomic_store_n(slot, symbol, __ATOMIC_RELEASE);
}

}  // namespace

// Maps the library and binds every stub, once; a machine without the library cannot go on.
extern "C" __attribute__((visibility("hidden"), used)) void skylet_crypto_load() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = ::dlerror();
      std::fprintf(stderr, "skylet: the crypto library cannot be loaded: %s\n", why ? why : kLibrary);
      std::abort();
    }
#define SKYLET_CRYPTO_BIND(name) Bind(library, #name, &skylet_crypto_##name);
    SKYLET_CRYPTO_FUNCTIONS(SKYLET_CRYPTO_BIND)
#undef SKYLET_CRYPTO_BIND
  });  // the library stays mapped for the rest of the process
}

// The stubs. A bound stub is one load and one jump. An unbound one hands the address of its
// slot to the first-call path, which keeps every argument register (the integer ones, the
// vector ones and %al, the vector count of a variadic call) across the load and then jumps
// to the function as the stub would have: the function returns straight to the caller.
#define SKYLET_CRYPTO_STUB(name)                  \
  ".globl " #name "\n"                             \
  ".type " #name ", @function\n"                  \
  #name ":\n"                                     \
  "  endbr64\n"                                   \
  "  movq skylet_crypto_" #name "(%rip), %r11\n"  \
  "  testq %r11, %r11\n"                          \
  "  jz 1f\n"                                     \
  "  jmpq *%r11\n"                                \
  "1:\n"                                          \
  "  leaq skylet_crypto_" #name "(%rip), %r11\n"  \
  "  jmp skylet_crypto_first_call\n"              \
  ".size " #name ", .-" #name "\n"

asm(".text\n"
    ".p2align 4\n"
    ".type skylet_crypto_first_call, @function\n"
    "skylet_crypto_first_call:\n"
    "  pushq %rbp\n"
    "  movq %rsp, %rbp\n"
    "  pushq %r11\n"
    "  pushq %rdi\n"
    "  pushq %rsi\n"
    "  pushq %rdx\n"
    "  pushq %rcx\n"
    "  pushq %r8\n"
    "  pushq %r9\n"
    "  pushq %rax\n"
    "  subq $128, %rsp\n"
    "  movdqu %xmm0, 0(%rsp)\n"
    "  movdqu %xmm1, 16(%rsp)\n"
    "  movdqu %xmm2, 32(%rsp)\n"
    "  movdqu %xmm3, 48(%rsp)\n"
    "  movdqu %xmm4, 64(%rsp)\n"
    "  movdqu %xmm5, 80(%rsp)\n"
    "  movdqu %xmm6, 96(%rsp)\n"
    "  movdqu %xmm7, 112(%rsp)\n"
    "  call skylet_crypto_load\n"
    "  movdqu 0(%rsp), %xmm0\n"
    "  movdqu 16(%rsp), %xmm1\n"
    "  movdqu 32(%rsp), %xmm2\n"
    "  movdqu 48(%rsp), %xmm3\n"
    "  movdqu 64(%rsp), %xmm4\n"
    "  movdqu 80(%rsp), %xmm5\n"
    "  movdqu 96(%rsp), %xmm6\n"
    "  movdqu 112(%rsp), %xmm7\n"
    "  addq $128, %rsp\n"
    "  popq %rax\n"
    "  popq %r9\n"
    "  popq %r8\n"
    "  popq %rcx\n"
    "  popq %rdx\n"
    "  popq %rsi\n"
    "  popq %rdi\n"
    "  popq %r11\n"
    "  popq %rbp\n"
    "  jmpq *(%r11)\n"
    ".size skylet_crypto_first_call, .-skylet_crypto_first_call\n"
#define SKYLET_CRYPTO_STUB_TEXT(name) SKYLET_CRYPTO_STUB(name)
    SKYLET_CRYPTO_FUNCTIONS(SKYLET_CRYPTO_STUB_TEXT)
#undef SKYLET_CRYPTO_STUB_TEXT
);
