#pragma once
// A short report for two byte blocks that should be equal: their lengths and
// where they first differ, instead of both blocks printed whole.

#include <gtest/gtest.h>

#include <string_view>

namespace harvanta::test {

inline ::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "lengths " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

}  // namespace harvanta::test
