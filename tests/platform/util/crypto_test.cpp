// The crypto primitives against published vectors, and their refusals (the digests are checked
// through the utility library's tests).
#include "platform/util/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zs;

namespace {
// Copies the characters one for one, without a terminating zero.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
// Writes two lowercase digits per byte, high half first, so 0x0c becomes "0c" and the result
// compares directly with the published strings.
std::string HexOf(const std::vector<uint8_t>& b) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (uint8_t c : b) s += {d[c >> 4], d[c & 15]};
  return s;
}
}  // namespace

// The inputs of one, two and three bytes cover the endings with two, one and no padding
// characters.
TEST(Crypto, Base64RoundTripsAndRefusesWhatIsNotBase64) {
  struct Case {
    std::string plain, encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (auto& c : cases) {
    EXPECT_EQ(crypto::Base64Encode(Bytes(c.plain)), c.encoded);
    // Empty text encodes to empty text, but decoding an empty string is refused, so this case has
    // no way back.
    if (c.encoded.empty()) continue;
    auto back = crypto::Base64Decode(c.encoded);
    ASSERT_TRUE(back) << c.encoded;
    EXPECT_EQ(*back, Bytes(c.plain));
  }
  // In turn: nothing at all, a length that is not a multiple of four, a character outside the
  // alphabet, and three padding characters.
  for (std::string bad : {"", "Zg=", "Zm9v!A==", "Z==="}) EXPECT_FALSE(crypto::Base64Decode(bad)) << bad;
}

TEST(Crypto, KeyDerivationMatchesPublishedVectors) {
  // RFC 6070, PBKDF2-HMAC-SHA1.
  auto k1 = crypto::Pbkdf2Sha1("password", Bytes("salt"), 1, 20);
  // Only the iteration count differs from the first key, so a count that was ignored would show up
  // here.
  auto k4096 = crypto::Pbkdf2Sha1("password", Bytes("salt"), 4096, 20);
  ASSERT_TRUE(k1 && k4096);
  EXPECT_EQ(HexOf(*k1), "0c60c80f961f0e71f3a9b524af6012062fe037a6");
  EXPECT_EQ(HexOf(*k4096), "4b007901b765489abead49d926f721d065a429c1");
}

TEST(Crypto, AesRoundTripsAndRefusesWrongSizesAndWrongKeys) {
  std::vector<uint8_t> key(crypto::kAes256KeyBytes, 7), other(crypto::kAes256KeyBytes, 8);
  std::vector<uint8_t> iv(crypto::kAesBlockBytes, 1);
  // The lengths cover empty, under a block, exactly one block and several blocks. Their
  // ciphertexts take 16, 16, 32 and 112 bytes: a full block of text still gains a block of
  // padding.
  for (std::string text : {std::string(), std::string("x"), std::string(16, 'a'), std::string(100, 'b')}) {
    auto ct = crypto::Aes256Cbc(true, key, iv, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(ct);
    EXPECT_EQ(ct->size(), (text.size() / 16 + 1) * 16);  // PKCS7 always pads
    auto pt = crypto::Aes256Cbc(false, key, iv, ct->data(), ct->size());
    ASSERT_TRUE(pt);
    EXPECT_EQ(std::string(pt->begin(), pt->end()), text);
  }
  const uint8_t data[16] = {};
  EXPECT_FALSE(crypto::Aes256Cbc(true, std::vector<uint8_t>(16), iv, data, 16));   // not a 256-bit key
  EXPECT_FALSE(crypto::Aes256Cbc(true, key, std::vector<uint8_t>(32), data, 16));  // not one block of IV
  auto ct = crypto::Aes256Cbc(true, key, iv, data, 16);
  ASSERT_TRUE(ct);
  // A wrong key almost always breaks the padding; this key and text do.
  EXPECT_FALSE(crypto::Aes256Cbc(false, other, iv, ct->data(), ct->size()));
  auto r1 = crypto::RandomBytes(32), r2 = crypto::RandomBytes(32);
  ASSERT_TRUE(r1 && r2);
  // Two equal draws of 32 random bytes are too unlikely to make this check flaky.
  EXPECT_NE(*r1, *r2);
}
