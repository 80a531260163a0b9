#include "crawler/scan_text.h"

#include <array>

namespace harvanta::scan {
namespace {

struct NamedReference {
  std::string_view name;
  std::string_view bytes;
  bool legacy;  // also recognised without ";"
};

constexpr std::array<NamedReference, 10> kNamed = {{
    {"amp", "&", true},
    {"AMP", "&", true},
    {"quot", "\"", true},
    {"QUOT", "\"", true},
    {"apos", "'", false},
    {"lt", "<", true},
    {"LT", "<", true},
    {"gt", ">", true},
    {"GT", ">", true},
    {"nbsp", "\xC2\xA0", true},
}};

bool IsHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (IsAsciiDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// A numeric reference at raw[at] ("&#..."): its code point and its length, or length 0.
std::pair<std::uint32_t, size_t> NumericReference(std::string_view raw, size_t at) {
  size_t i = at + 2;
  const bool hex = i < raw.size() && (raw[i] == 'x' || raw[i] == 'X');
  if (hex) ++i;
  const size_t digitsBegin = i;
  std::uint32_t value = 0;
  while (i < raw.size() && (hex ? IsHexDigit(raw[i]) : IsAsciiDigit(raw[i]))) {
    const std::uint32_t digit = hex ? HexValue(raw[i]) : static_cast<std::uint32_t>(raw[i] - '0');
    // Anything past the last code point is as bad as the first value past it.
    value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + digit;
    ++i;
  }
  if (i == digitsBegin) return {0, 0};
  if (i < raw.size() && raw[i] == ';') ++i;
  return {value, i - at};
}

// A named reference at raw[at] ("&name"): its bytes and its length, or length 0.
std::pair<std::string_view, size_t> NamedReferenceAt(std::string_view raw, size_t at) {
  const std::string_view rest = raw.substr(at + 1);
  for (const NamedReference& ref : kNamed) {
    if (!rest.starts_with(ref.name)) continue;
    const size_t after = ref.name.size();
    if (after < rest.size() && rest[after] == ';') return {ref.bytes, after + 2};
    if (!ref.legacy) return {{}, 0};
    const bool blocked = after < rest.size() && (IsAsciiLetter(rest[after]) ||
                                                 IsAsciiDigit(rest[after]) || rest[after] == '=');
    return blocked ? std::pair<std::string_view, size_t>{{}, 0}
                   : std::pair<std::string_view, size_t>{ref.bytes, after + 1};
  }
  return {{}, 0};
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t more = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
    } else if (lead >= 0x80) {
      return false;
    }
    if (bytes.size() - i - 1 < more) return false;
    for (size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

}  // namespace

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string TrimUrl(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 0x20) --last;
  return std::string(text.substr(first, last - first));
}

DecodedUnit DecodeUnit(std::string_view raw, size_t at) {
  DecodedUnit unit;
  if (raw[at] == '&' && at + 1 < raw.size()) {
    if (raw[at + 1] == '#') {
      if (auto [codePoint, length] = NumericReference(raw, at); length) {
        std::string bytes;
        AppendUtf8(bytes, codePoint);
        unit.size = bytes.copy(unit.bytes, sizeof unit.bytes);
        unit.rawLength = length;
        return unit;
      }
    } else if (auto [bytes, length] = NamedReferenceAt(raw, at); length) {
      unit.size = bytes.copy(unit.bytes, sizeof unit.bytes);
      unit.rawLength = length;
      return unit;
    }
  }
  unit.bytes[0] = raw[at];
  unit.size = 1;
  unit.rawLength = 1;
  return unit;
}

std::string DecodeAttributeValue(std::string_view raw) {
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size();) {
    const DecodedUnit unit = DecodeUnit(raw, i);
    text.append(unit.bytes, unit.size);
    i += unit.rawLength;
  }
  return text;
}

bool RawPositions::MoveTo(size_t at) {
  if (!started_ || at < decodedAt_) {
    rawAt_ = decodedAt_ = 0;
    started_ = true;
    if (!raw_.empty()) unit_ = DecodeUnit(raw_, 0);
  }
  while (rawAt_ < raw_.size() && at >= decodedAt_ + unit_.size) {
    decodedAt_ += unit_.size;
    rawAt_ += unit_.rawLength;
    if (rawAt_ < raw_.size()) unit_ = DecodeUnit(raw_, rawAt_);
  }
  return rawAt_ < raw_.size();
}

std::pair<size_t, size_t> RawPositions::RawRange(size_t begin, size_t end) {
  if (!MoveTo(begin)) return {offset_ + raw_.size(), offset_ + raw_.size()};
  const size_t first = offset_ + rawAt_;
  if (begin >= end) return {first, first};
  MoveTo(end - 1);
  return {first, offset_ + rawAt_ + unit_.rawLength};
}

bool RawPositions::OpenReferenceBefore(size_t begin) {
  if (begin == 0 || !MoveTo(begin - 1)) return false;
  return unit_.rawLength > 1 && raw_[rawAt_ + unit_.rawLength - 1] != ';';
}

bool IsGbkSecondByte(std::string_view text, size_t at) {
  size_t first = at;
  while (first > 0 && static_cast<unsigned char>(text[first - 1]) >= 0x80) --first;
  const size_t run = at - first;
  return run % 2 == 1 && !IsUtf8(text.substr(first, run));
}

}  // namespace harvanta::scan
