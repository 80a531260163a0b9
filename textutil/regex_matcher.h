#pragma once
// One regular expression run over a text, with the captured groups of every match.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

class RegexMatcher {
 public:
  RegexMatcher();
  ~RegexMatcher();
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  // Compiles `pattern`; both flags are on unless turned off. Matching is
  // always global. False (and no expression held) when the pattern is invalid.
  bool Compile(std::string_view pattern, bool ignoreCase = true, bool multiLine = true);

  // Finds every non-overlapping match in `subject`, left to right, and keeps
  // them. Returns their number; 0 without an expression. Time grows linearly
  // with the subject for patterns that begin with a fixed letter, whatever
  // the letter case. An attempt that reaches the engine's work limit finds
  // nothing at its start position and the search goes on at the next one;
  // after 8 such attempts the search ends with the matches found so far.
  // Backtracking verbs that steer the search ((*COMMIT), (*SKIP)) act on one
  // start position only.
  int Execute(std::string_view subject);

  // Number of matches of the last Execute; 0 after Compile.
  int MatchCount() const { return matchCount_; }

  // Text captured by group `group` of match `match`, both counted from 1.
  // Empty outside the matches or groups, and for a group that took no part.
  std::string SubMatch(int match, int group) const;

 private:
  struct Code;

  std::unique_ptr<Code> expression_;
  std::string subject_;
  // Start and end byte offsets of every group of every match, match after
  // match, groupsPerMatch_ pairs each (group 0, the whole match, first);
  // npos for a group that took no part.
  std::vector<std::pair<size_t, size_t>> groups_;
  size_t groupsPerMatch_ = 0;
  int matchCount_ = 0;
};

}  // namespace harvanta
