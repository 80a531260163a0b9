#include "textutil/url_escape.h"

#include <gtest/gtest.h>

#include "textutil/code_page.h"

namespace harvanta {
namespace {

const std::string kZhong = "\xD6\xD0";  // 中 in GBK

struct Case {
  std::string in;
  std::string out;
};

TEST(PercentEscape, EscapesEverythingOutsideTheSafeSet) {
  const Case cases[] = {
      {"", ""},
      {"AZaz09*,-./@_", "AZaz09*,-./@_"},
      {"\x05", "%05"},
      {"a+b=c", "a%2Bb%3Dc"},
      {"ab+/=", "ab%2B/%3D"},
      {" ~", "%20%7E"},
      {kZhong, "%D6%D0"},
      {"\x7F\xFF", "%7F%FF"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEscape(c.in), c.out) << c.in;
}

TEST(Utf8QueryEscape, EscapesPunctuationAndConvertsDoubleByteCharacters) {
  const Case cases[] = {
      {"", ""},
      {kZhong + " a-b", "%E4%B8%AD a%2Db"},
      {"a b", "a b"},
      {"\t.\r\n", "%09%2E%0D%0A"},
      {"!/:@[`{~", "%21%2F%3A%40%5B%60%7B%7E"},
      {"Az09\x01\x7F", "Az09\x01\x7F"},
      // A lead byte at the very end is escaped on its own.
      {"a\xD6", "a%D6"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8QueryEscape(c.in), c.out) << c.in;
}

TEST(Utf8Unescape, ResolvesEscapesInEitherCaseAndConvertsToGbk) {
  const Case cases[] = {
      {"", ""},
      {"%e4%b8%ad", kZhong},
      {"%E4%B8%AD", kZhong},
      {"a+b", "a+b"},
      {"plain ascii text", "plain ascii text"},
      {"%41%2d", "A-"},
      // A "%" without two hexadecimal digits after it is kept, and the walk
      // goes on with the character after it.
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%41", "%zzA"},
      {"%%41", "%A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Unescape(c.in), c.out) << c.in;
}

TEST(CodePage, ConvertsBetweenGbkAndUtf8) {
  EXPECT_EQ(AnsiToUtf8(""), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
  EXPECT_EQ(AnsiToUtf8(kZhong + "a"),
            "\xE4\xB8\xAD"
            "a");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD"
                       "a"),
            kZhong + "a");
  // "工程项目" round trip.
  const std::string folder = "\xE5\xB7\xA5\xE7\xA8\x8B\xE9\xA1\xB9\xE7\x9B\xAE";
  EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(folder)), folder);
  EXPECT_EQ(Utf8ToAnsi(folder).size(), 8u);
}

TEST(CodePage, ReplacesWhatTheTargetCannotCarry) {
  // An emoji has no GBK form; malformed UTF-8 bytes are replaced one by one.
  EXPECT_EQ(Utf8ToAnsi("a\xF0\x9F\x98\x80"
                       "b"),
            "a?b");
  EXPECT_EQ(Utf8ToAnsi("a\xFF\xC0"
                       "b"),
            "a??b");
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8"), "a?");
  // A lead byte without its trail byte.
  EXPECT_EQ(AnsiToUtf8("a\xD6"), "a?");
}

}  // namespace
}  // namespace harvanta
