#include "platform/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace harvanta {
namespace {

// One iconv descriptor per thread and direction: iconv_open is costly, and a
// descriptor must not be shared between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; `skip` tells how many input bytes iconv could not take
  // when it stops at a sequence. Those bytes become one default character,
  // or are copied unchanged when `keepInvalid` is set.
  template <typename SkipLength>
  std::string Convert(std::string_view in, SkipLength skip, bool keepInvalid = false) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
    std::string out;
    out.reserve(in.size() * 3 / 2 + 16);
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    while (src_left > 0) {
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<size_t>(-1)) break;
      if (errno == E2BIG) continue;
      // EILSEQ (not convertible) or EINVAL (cut sequence at the end).
      size_t n = errno == EINVAL ? src_left : skip(std::string_view(src, src_left));
      if (keepInvalid) {
        out.append(src, n);
      } else {
        out.push_back(kDefaultChar);
      }
      src += n;
      src_left -= n;
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the valid UTF-8 sequence at the start of `s`, or 0 if malformed.
size_t Utf8SequenceLength(std::string_view s) {
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  auto cont = [&](size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  unsigned char c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && b(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (c == 0xF4 && b(1) >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "CP936");
  // A byte that starts no GBK character is replaced on its own.
  return converter.Convert(gbk, [](std::string_view) { return size_t{1}; });
}

std::string GbkToUtf8KeepingInvalid(std::string_view gbk) {
  thread_local Converter converter("UTF-8", "CP936");
  return converter.Convert(
      gbk, [](std::string_view) { return size_t{1}; }, true);
}

std::string Utf8ToGbk(std::string_view utf8) {
  thread_local Converter converter("CP936", "UTF-8");
  // A whole character that GBK lacks becomes one default character; a
  // malformed byte becomes one default character too.
  return converter.Convert(utf8, [](std::string_view rest) {
    size_t n = Utf8SequenceLength(rest);
    return n == 0 ? size_t{1} : n;
  });
}

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    size_t n = Utf8SequenceLength(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace harvanta
