#include "http/rc4.h"

#include <gtest/gtest.h>

#include <sstream>

namespace harvanta {
namespace {

std::string FromHex(std::string_view hex) {
  std::string bytes;
  std::istringstream in{std::string(hex)};
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// RFC 6229, section 2: the key stream of the 40-bit key 0x0102030405 at the offsets listed there.
TEST(Rc4, KeyStreamMatchesRfc6229For40BitKey) {
  const std::string key = FromHex("01 02 03 04 05");
  const std::string stream = Rc4(key, std::string(4112, '\0'));
  struct Row {
    size_t offset;
    const char* bytes;
  } rows[] = {
      {0x0000, "b2 39 63 05 f0 3d c0 27 cc c3 52 4a 0a 11 18 a8"},
      {0x0010, "69 82 94 4f 18 fc 82 d5 89 c4 03 a4 7a 0d 09 19"},
      {0x00f0, "28 cb 11 32 c9 6c e2 86 42 1d ca ad b8 b6 9e ae"},
      {0x0100, "1c fc f6 2b 03 ed db 64 1d 77 df cf 7f 8d 8c 93"},
      {0x01f0, "42 b7 d0 cd d9 18 a8 a3 3d d5 17 81 c8 1f 40 41"},
      {0x0200, "64 59 84 44 32 a7 da 92 3c fb 3e b4 98 06 61 f6"},
      {0x02f0, "ec 10 32 7b de 2b ee fd 18 f9 27 76 80 45 7e 22"},
      {0x0300, "eb 62 63 8d 4f 0b a1 fe 9f ca 20 e0 5b f8 ff 2b"},
      {0x03f0, "45 12 90 48 e6 a0 ed 0b 56 b4 90 33 8f 07 8d a5"},
      {0x0400, "30 ab bc c7 c2 0b 01 60 9f 23 ee 2d 5f 6b b7 df"},
      {0x05f0, "32 94 f7 44 d8 f9 79 05 07 e7 0f 62 e5 bb ce ea"},
      {0x0600, "d8 72 9d b4 18 82 25 9b ee 4f 82 53 25 f5 a1 30"},
      {0x07f0, "1e b1 4a 0c 13 b3 bf 47 fa 2a 0b a9 3a d4 5b 8b"},
      {0x0800, "cc 58 2f 8b a9 f2 65 e2 b1 be 91 12 e9 75 d2 d7"},
      {0x0bf0, "f2 e3 0f 9b d1 02 ec bf 75 aa ad e9 bc 35 c4 3c"},
      {0x0c00, "ec 0e 11 c4 79 dc 32 9d c8 da 79 68 fe 96 56 81"},
      {0x0ff0, "06 83 26 a2 11 84 16 d2 1f 9d 04 b2 cd 1c a0 50"},
      {0x1000, "ff 25 b5 89 95 99 67 07 e5 1f bd f0 8b 34 d8 75"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ToHex(stream.substr(row.offset, 16)), ToHex(FromHex(row.bytes))) << row.offset;
}

TEST(Rc4, KeyStreamMatchesRfc6229For56BitKey) {
  EXPECT_EQ(ToHex(Rc4(FromHex("01 02 03 04 05 06 07"), std::string(16, '\0'))),
            ToHex(FromHex("29 3f 02 d4 7f 37 c9 b6 33 f2 af 52 85 fe b4 6b")));
}

// Text keys and plain texts, as the web service uses them (the widely published examples).
TEST(Rc4, EnciphersTextWithATextKey) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
      {"Wiki", "pedia", "1021BF0420"},
      {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHex(Rc4(c.key, c.plain)), c.cipher) << c.key;
    // Every call starts from a fresh schedule, so the same call deciphers.
    EXPECT_EQ(Rc4(c.key, Rc4(c.key, c.plain)), c.plain) << c.key;
  }
}

TEST(Rc4, EmptyInputsGiveEmptyResults) {
  EXPECT_EQ(Rc4("123456789", ""), "");
  EXPECT_EQ(Rc4("", "data"), "");
}

}  // namespace
}  // namespace harvanta
