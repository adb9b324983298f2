/*
 * Wraps OpenSSL calls in functions that take and return standard containers. Failure comes back as
 * nullopt, or as an empty string from the digests, so callers never see OpenSSL's return codes.
 */
#include "platform/util/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

namespace zs::crypto {
namespace {

std::string Hex(const unsigned char* d, unsigned n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    // High half of the byte first: 0xA7 gives "a7".
    s += digits[d[i] >> 4];
    s += digits[d[i] & 15];
  }
  return s;
}

std::string Digest(const EVP_MD* md, const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_Digest(text.data(), text.size(), out, &n, md, nullptr) != 1) return {};
  return Hex(out, n);
}

}  // namespace

std::optional<std::vector<uint8_t>> RandomBytes(size_t n) {
  std::vector<uint8_t> bytes(n);
  // The size test runs first, so the cast to int cannot cut the count short.
  if (n > size_t(INT_MAX) || RAND_bytes(bytes.data(), int(n)) != 1) return std::nullopt;
  return bytes;
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8.
  // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
  out.resize(size_t(n));
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0 || text.size() > size_t(INT_MAX)) return std::nullopt;
  // Padding is one or two '=' at the very end; EVP_DecodeBlock would take "Z===" as a byte.
  size_t eq = text.find('=');
  // The first '=' must be one of the last two characters, with nothing but '=' after it: "QQ=="
  // passes, while "Z===" and "QQ=A" are refused.
  if (eq != std::string::npos && (eq + 2 < text.size() || text.find_first_not_of('=', eq) != std::string::npos))
    return std::nullopt;
  std::vector<uint8_t> out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock keeps the bytes that '=' padding stands for; drop them.
  size_t pad = 0;
  // The text has at least four characters here, so the index is valid. "QUI=" decodes to 3 bytes,
  // and one is dropped to leave 2.
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  // Keeps the unsigned subtraction below from wrapping around.
  if (size_t(n) < pad) return std::nullopt;
  out.resize(size_t(n) - pad);
  return out;
}

std::optional<std::vector<uint8_t>> Pbkdf2Sha1(const std::string& pass, const std::vector<uint8_t>& salt,
                                               int iterations, size_t keyBytes) {
  std::vector<uint8_t> key(keyBytes);
  if (pass.size() > size_t(INT_MAX) || salt.size() > size_t(INT_MAX) || keyBytes > size_t(INT_MAX)) return std::nullopt;
  if (PKCS5_PBKDF2_HMAC(pass.data(), int(pass.size()), salt.data(), int(salt.size()), iterations, EVP_sha1(),
                        int(keyBytes), key.data()) != 1)
    return std::nullopt;
  return key;
}

std::optional<std::vector<uint8_t>> Aes256Cbc(bool encrypt, const std::vector<uint8_t>& key,
                                              const std::vector<uint8_t>& iv, const uint8_t* data, size_t n) {
  // The limit on n leaves room for one more block, so len + fin still fits an int.
  if (key.size() != kAes256KeyBytes || iv.size() != kAesBlockBytes || n > size_t(INT_MAX) - kAesBlockBytes)
    return std::nullopt;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (!ctx) return std::nullopt;
  // Encrypting adds 1 to 16 bytes of padding: 16 bytes become 32, and 20 also become 32. One spare
  // block covers both directions.
  std::vector<uint8_t> out(n + kAesBlockBytes);
  int len = 0, fin = 0;
  bool ok = EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) == 1 &&
            EVP_CipherUpdate(ctx, out.data(), &len, data, int(n)) == 1 &&
            EVP_CipherFinal_ex(ctx, out.data() + len, &fin) == 1;
  // Freed before the result is tested, so success and failure both release it.
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(size_t(len + fin));
  return out;
}

std::string Sha256Hex(const std::string& text) { return Digest(EVP_sha256(), text); }
std::string Md5Hex(const std::string& text) { return Digest(EVP_md5(), text); }

}  // namespace zs::crypto
