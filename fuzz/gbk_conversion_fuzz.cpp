// The GBK <-> UTF-8 conversions over any bytes: no crash, UTF-8 output always
// valid, and valid GBK survives the round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string utf8 = harvanta::GbkToUtf8(bytes);
  if (!harvanta::IsValidUtf8(utf8)) abort();
  std::string gbk = harvanta::Utf8ToGbk(bytes);
  if (harvanta::Utf8ToGbk(harvanta::GbkToUtf8(gbk)) != gbk) abort();
  return 0;
}
