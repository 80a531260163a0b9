#include "textutil/base64.h"

#include <gtest/gtest.h>

namespace harvanta {
namespace {

TEST(Base64Encode, FillsTheLastGroup) {
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("abc"), "YWJj");
  EXPECT_EQ(Base64Encode("ab"), "YWI=");
  EXPECT_EQ(Base64Encode("a"), "YQ==");
  EXPECT_EQ(Base64Encode(std::string("\x00\xFF\xFE\x80", 4)), "AP/+gA==");
  const std::string zeros = Base64Encode(std::string(100, '\0'));
  EXPECT_EQ(zeros.size(), 136u);
  EXPECT_EQ(zeros.substr(132), "AA==");
  EXPECT_EQ(zeros.find_first_of("\r\n"), std::string::npos);
}

TEST(Base64Decode, IgnoresSpacesAndCrLfPairs) {
  struct Case {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"    ", ""},
      {"YWJj", "abc"},
      {"YW Jj", "abc"},
      {" Y W J j ", "abc"},
      {"YW\r\nJj", "abc"},
      {"YWI=", "ab"},
      {"YQ==", "a"},
      {"AP/+gA==", std::string("\x00\xFF\xFE\x80", 4)},
      // A group cut off by the end of the text gives the bytes its characters carry.
      {"YWI", "ab"},
      {"YQ", "a"},
      {"YWJjYQ", "abca"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

TEST(Base64Decode, KeepsSlotsAcrossGroupsAndDropsAfterTheLastStop) {
  // A character outside the alphabet in the middle: every group still gives
  // three bytes, and the slots it did not reach keep the previous group's values.
  // "YWJj" fills slots 24,22,9,35; "Y!xx" stops at "!", so slots stay 24,22,9,35.
  EXPECT_EQ(Base64Decode("YWJjY!xxYWJj"), "abcabcabc");
  // A lone line feed stays and ends the reading of its group.
  EXPECT_EQ(Base64Decode("YWJj\nWJjYWJj").size(), 9u);
  // The last group's stop decides the drop: at its first character four
  // bytes go (the last one of the previous group too), at its second three.
  EXPECT_EQ(Base64Decode("YWJj===="), "ab");
  EXPECT_EQ(Base64Decode("YWJjY==="), "abc");
  // A long text of garbage never fails.
  EXPECT_EQ(Base64Decode(std::string(400, '#')), std::string(296, '\0'));
}

TEST(Base64Decode, RoundTripsAndPumpsAfterEveryGroup) {
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>(i * 7));
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 999u, 1000u}) {
    std::string part = bytes.substr(0, n);
    int pumped = 0;
    EXPECT_EQ(Base64Decode(Base64Encode(part), [&] { ++pumped; }), part) << n;
    EXPECT_EQ(pumped, static_cast<int>((n + 2) / 3)) << n;
  }
}

}  // namespace
}  // namespace harvanta
