#pragma once
// The keyword tool's draw, without any window: a random selection from the
// result box's text, joined by commas, for the user to copy.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// A whole number drawn uniformly from 1 to `upper` inclusive (`upper` >= 1).
using RandomSource = std::function<int(int upper)>;

// A source seeded from the system's random device.
RandomSource SystemRandomSource();

// The number a count box holds, read as a decimal number the way the user
// types it: blanks before it, an optional sign, then the digits up to the
// first other character. 0 when no digit comes first (an empty box, a word);
// a number too large for an int is taken as the largest one.
int ReadCount(std::string_view text);

// The text split at every single blank: the first token is the first keyword,
// each later one begins with the line break before its keyword, and the last
// one is the final line break alone. An empty text gives one empty token.
std::vector<std::string> SplitAtBlanks(std::string_view text);

// Never more draws than this, whatever the pick box says, so that a mistyped
// count cannot build a text that fills the memory.
inline constexpr int kMaxDraws = 100000;

// The draw: `picks` times (at most kMaxDraws), a token numbered k from 1 to the
// smaller of `count` and the number of tokens, drawn by `random`, followed by
// ","; the final comma is removed. The same token may come more than once.
// Empty when `picks` or that smaller number is below 1.
std::string DrawKeywords(std::string_view resultText, int picks, int count,
                         const RandomSource& random);

}  // namespace harvanta
