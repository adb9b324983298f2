// Crypto: the few primitives the game's utility library needs (random bytes, Base64, key
// derivation, AES-256-CBC, digests). The library behind them stays inside the platform layer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zs::crypto {

/// `n` bytes from the system's cryptographic random source; nullopt when it fails.
std::optional<std::vector<uint8_t>> RandomBytes(size_t n);

/// Standard Base64 with '=' padding, no line breaks.
std::string Base64Encode(const std::vector<uint8_t>& bytes);
/// Nullopt when `text` is empty, not a whole number of 4-character groups, or not Base64.
std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text);

/// PBKDF2 with HMAC-SHA1 (RFC 2898): `keyBytes` bytes from the pass phrase and salt.
std::optional<std::vector<uint8_t>> Pbkdf2Sha1(const std::string& pass, const std::vector<uint8_t>& salt,
                                               int iterations, size_t keyBytes);

/// Size in bytes of the AES block, of its IV, and of the AES-256 key.
inline constexpr size_t kAesBlockBytes = 16;
inline constexpr size_t kAes256KeyBytes = 32;
/// One whole AES-256-CBC pass with PKCS7 padding. `key` is kAes256KeyBytes, `iv` kAesBlockBytes;
/// nullopt when they are not, or on decrypting, when the padding is wrong (wrong key, damage).
std::optional<std::vector<uint8_t>> Aes256Cbc(bool encrypt, const std::vector<uint8_t>& key,
                                              const std::vector<uint8_t>& iv, const uint8_t* data, size_t n);

/// Lower-case hexadecimal digests of the bytes of `text`; empty on failure.
std::string Sha256Hex(const std::string& text);
std::string Md5Hex(const std::string& text);

}  // namespace zs::crypto
