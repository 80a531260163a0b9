#include "textutil/regex_matcher.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <limits>

namespace harvanta {
namespace {

// Bounds on the work of one match attempt, so that no subject can keep a
// backtracking pattern busy for minutes.
constexpr uint32_t kMatchLimit = 5'000'000;
constexpr uint32_t kDepthLimit = 100'000;
// Attempts that reach a limit yield nothing at their start position and the
// search goes on; after this many in one Execute it ends, which bounds the
// time a hostile subject can take (each such attempt costs tens of ms).
constexpr int kLimitedAttemptsPerExecute = 8;

bool IsLimitError(int rc) {
  return rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
         rc == PCRE2_ERROR_HEAPLIMIT || rc == PCRE2_ERROR_NOMEMORY;
}

}  // namespace

// Which positions of a subject can begin a match, from what the compiled
// pattern says of its first byte.
struct StartPositions {
  enum class Kind { kAny, kTable, kLineStart };
  Kind kind = Kind::kAny;
  bool table[256] = {};

  static StartPositions Of(const pcre2_code* code) {
    StartPositions starts;
    uint32_t type = 0;
    pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type);
    if (type == 1) {
      uint32_t unit = 0;
      pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODEUNIT, &unit);
      starts.kind = Kind::kTable;
      starts.table[unit & 0xFF] = true;
      // Both letter cases: the pattern may ignore case as a whole or in part
      // ("(?i)"), and a position too many only costs one quick attempt.
      if (unit >= 'A' && unit <= 'Z') starts.table[unit - 'A' + 'a'] = true;
      if (unit >= 'a' && unit <= 'z') starts.table[unit - 'a' + 'A'] = true;
    } else if (type == 2) {
      starts.kind = Kind::kLineStart;
    } else {
      const uint8_t* bitmap = nullptr;
      if (pcre2_pattern_info(code, PCRE2_INFO_FIRSTBITMAP, &bitmap) == 0 && bitmap != nullptr) {
        starts.kind = Kind::kTable;
        for (int c = 0; c < 256; ++c) starts.table[c] = (bitmap[c / 8] >> (c % 8)) & 1;
      }
    }
    return starts;
  }

  // The first position from `at` on where an attempt is worth making; `from`
  // is where the current search began (just after the previous match), which
  // is always tried, as the engine's own search tries its start offset.
  // Returns a value above `length` when none is left.
  size_t Next(const unsigned char* text, size_t length, size_t at, size_t from) const {
    switch (kind) {
      case Kind::kAny:
        return at;
      case Kind::kTable:
        while (at < length && !table[text[at]]) ++at;
        return at < length ? at : length + 1;
      case Kind::kLineStart:
        if (at == from) return at;
        while (at < length && !(at == 0 || text[at - 1] == '\n')) ++at;
        // The end of the subject is a line start after a final line feed.
        return (at < length || at == 0 || text[at - 1] == '\n') ? at : length + 1;
    }
    return at;
  }
};

struct RegexMatcher::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  StartPositions starts;
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

RegexMatcher::RegexMatcher() = default;
RegexMatcher::~RegexMatcher() = default;

bool RegexMatcher::Compile(std::string_view pattern, bool ignoreCase, bool multiLine) {
  expression_.reset();
  groups_.clear();
  subject_.clear();
  matchCount_ = 0;

  // The dot matches anything but a line feed; "$" without multi-line matches
  // only at the very end; the anchors of multi-line mode match at line feeds.
  uint32_t options = PCRE2_DOLLAR_ENDONLY;
  if (ignoreCase) options |= PCRE2_CASELESS;
  if (multiLine) options |= PCRE2_MULTILINE;

  pcre2_compile_context* compile_context = pcre2_compile_context_create(nullptr);
  if (compile_context == nullptr) return false;
  pcre2_set_newline(compile_context, PCRE2_NEWLINE_LF);
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   options, &error, &error_offset, compile_context);
  pcre2_compile_context_free(compile_context);
  if (code == nullptr) return false;

  auto compiled = std::make_unique<Code>();
  compiled->code = code;
  compiled->starts = StartPositions::Of(code);
  compiled->context = pcre2_match_context_create(nullptr);
  if (compiled->context == nullptr) return false;
  pcre2_set_match_limit(compiled->context, kMatchLimit);
  pcre2_set_depth_limit(compiled->context, kDepthLimit);
  expression_ = std::move(compiled);
  return true;
}

int RegexMatcher::Execute(std::string_view subject) {
  groups_.clear();
  matchCount_ = 0;
  subject_.assign(subject);
  if (!expression_) return 0;

  pcre2_match_data* data = pcre2_match_data_create_from_pattern(expression_->code, nullptr);
  if (data == nullptr) return 0;
  groupsPerMatch_ = pcre2_get_ovector_count(data);
  const auto* text = reinterpret_cast<const unsigned char*>(subject_.data());
  const PCRE2_SIZE length = subject_.size();
  // The search walks the start positions itself and makes one anchored
  // attempt at each position that can begin a match. The engine's own
  // search, called once per match, looks for a letter in both cases with two
  // separate scans, one of which runs to the end of the subject when that
  // case does not occur: quadratic in the number of matches. Walking here
  // also tells which position an attempt that hit a limit started at, so the
  // search can go on after it.
  int limitedAttempts = 0;
  size_t from = 0;  // where the current search began
  size_t at = 0;
  while (at <= length) {
    at = expression_->starts.Next(text, length, at, from);
    if (at > length) break;
    int rc = pcre2_match(expression_->code, text, length, at, PCRE2_ANCHORED, data,
                         expression_->context);
    if (rc <= 0) {
      if (rc != PCRE2_ERROR_NOMATCH && !IsLimitError(rc)) break;
      if (IsLimitError(rc) && ++limitedAttempts >= kLimitedAttemptsPerExecute) break;
      ++at;  // nothing starts here: try the next position
      continue;
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    for (size_t i = 0; i < groupsPerMatch_; ++i) {
      PCRE2_SIZE start = ovector[2 * i], end = ovector[2 * i + 1];
      if (i >= static_cast<size_t>(rc) || start == PCRE2_UNSET || end < start) {
        groups_.emplace_back(std::string::npos, std::string::npos);
      } else {
        groups_.emplace_back(start, end);
      }
    }
    const PCRE2_SIZE end = ovector[1];
    ++matchCount_;
    // After an empty match the search moves on by one character.
    // A match whose end lies before its start (\K in a look-ahead) still moves on.
    PCRE2_SIZE next = end > ovector[0] ? end : end + 1;
    from = at = next > at ? next : at + 1;
    if (matchCount_ == std::numeric_limits<int>::max()) break;
  }
  pcre2_match_data_free(data);
  return matchCount_;
}

std::string RegexMatcher::SubMatch(int match, int group) const {
  if (match < 1 || match > matchCount_) return {};
  // Group 0 is the whole match; capture groups count from 1.
  if (group < 1 || group >= static_cast<int>(groupsPerMatch_)) return {};
  auto [from, to] =
      groups_[static_cast<size_t>(match - 1) * groupsPerMatch_ + static_cast<size_t>(group)];
  if (from == std::string::npos) return {};
  return subject_.substr(from, to - from);
}

}  // namespace harvanta
