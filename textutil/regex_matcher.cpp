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

}  // namespace

struct RegexMatcher::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

RegexMatcher::RegexMatcher() = default;
RegexMatcher::~RegexMatcher() = default;

bool RegexMatcher::Compile(std::string_view pattern, bool ignoreCase, bool multiLine) {
  expression_.reset();
  matches_.clear();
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
  compiled->context = pcre2_match_context_create(nullptr);
  if (compiled->context == nullptr) return false;
  pcre2_set_match_limit(compiled->context, kMatchLimit);
  pcre2_set_depth_limit(compiled->context, kDepthLimit);
  expression_ = std::move(compiled);
  return true;
}

int RegexMatcher::Execute(std::string_view subject) {
  matches_.clear();
  matchCount_ = 0;
  subject_.assign(subject);
  if (!expression_) return 0;

  pcre2_match_data* data = pcre2_match_data_create_from_pattern(expression_->code, nullptr);
  if (data == nullptr) return 0;
  const auto* text = reinterpret_cast<PCRE2_SPTR>(subject_.data());
  const PCRE2_SIZE length = subject_.size();
  PCRE2_SIZE start = 0;
  while (start <= length) {
    int rc = pcre2_match(expression_->code, text, length, start, 0, data, expression_->context);
    if (rc <= 0) break;  // no further match, or a limit was reached: keep what was found
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const uint32_t pairs = pcre2_get_ovector_count(data);
    Match match;
    match.groups.reserve(pairs);
    for (uint32_t i = 0; i < pairs; ++i) {
      PCRE2_SIZE from = ovector[2 * i], to = ovector[2 * i + 1];
      if (i >= static_cast<uint32_t>(rc) || from == PCRE2_UNSET || to < from) {
        match.groups.emplace_back(std::string::npos, std::string::npos);
      } else {
        match.groups.emplace_back(from, to);
      }
    }
    const PCRE2_SIZE end = ovector[1];
    matches_.push_back(std::move(match));
    // After an empty match the search moves on by one character.
    // A match whose end lies before its start (\K in a look-ahead) still moves on.
    PCRE2_SIZE next = end > ovector[0] ? end : end + 1;
    start = next > start ? next : start + 1;
    if (matches_.size() >= static_cast<size_t>(std::numeric_limits<int>::max())) break;
  }
  pcre2_match_data_free(data);
  matchCount_ = static_cast<int>(matches_.size());
  return matchCount_;
}

std::string RegexMatcher::SubMatch(int match, int group) const {
  if (match < 1 || match > static_cast<int>(matches_.size())) return {};
  const Match& m = matches_[static_cast<size_t>(match - 1)];
  // Group 0 is the whole match; capture groups count from 1.
  if (group < 1 || group >= static_cast<int>(m.groups.size())) return {};
  auto [from, to] = m.groups[static_cast<size_t>(group)];
  if (from == std::string::npos) return {};
  return subject_.substr(from, to - from);
}

}  // namespace harvanta
