// The utility library's primitives in the browser build. Random bytes come from the browser's
// cryptographic source (getentropy); Base64 is plain encoding. The digests, key derivation
// and cipher are not built here: OpenSSL is not part of the page, and we write no cipher of
// our own. Each says so with one error line and fails as its callers already handle.
#include <unistd.h>

#include <array>

#include "platform/log/log.h"
#include "platform/util/crypto.h"

namespace zs::crypto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

void Unavailable(const char* what) {
  static bool said = false;
  if (said) return;
  said = true;
  Log::Error(std::string(what) + " is not available in the browser build (no cipher library in the page)");
}

}  // namespace

std::optional<std::vector<uint8_t>> RandomBytes(size_t n) {
  std::vector<uint8_t> out(n);
  for (size_t at = 0; at < n;) {
    size_t chunk = std::min<size_t>(256, n - at);  // getentropy's limit per call
    if (getentropy(out.data() + at, chunk) != 0) return std::nullopt;
    at += chunk;
  }
  return out;
}

std::string Base64Encode(const std::vector<uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[v & 63] : '=';
  }
  return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::array<int, 256> value;
  value.fill(-1);
  for (int i = 0; i < 64; ++i) value[uint8_t(kAlphabet[i])] = i;
  size_t pad = 0;
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      bool inPad = i + 4 == text.size() && k >= 4 - pad;
      if (inPad) {
        if (c != '=') return std::nullopt;
        v <<= 6;
        continue;
      }
      int d = value[uint8_t(c)];
      if (d < 0) return std::nullopt;
      v = (v << 6) | uint32_t(d);
    }
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  }
  out.resize(out.size() - pad);
  return out;
}

std::optional<std::vector<uint8_t>> Pbkdf2Sha1(const std::string&, const std::vector<uint8_t>&, int, size_t) {
  Unavailable("Key derivation");
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> Aes256Cbc(bool, const std::vector<uint8_t>&, const std::vector<uint8_t>&,
                                              const uint8_t*, size_t) {
  Unavailable("AES-256-CBC");
  return std::nullopt;
}

std::string Sha256Hex(const std::string&) {
  Unavailable("SHA-256");
  return {};
}

std::string Md5Hex(const std::string&) {
  Unavailable("MD5");
  return {};
}

}  // namespace zs::crypto
