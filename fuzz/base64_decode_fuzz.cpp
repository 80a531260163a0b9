// Base64Decode over any text: no crash, no read past the end, and output never
// longer than three bytes per group of four input characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textutil/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string bytes = harvanta::Base64Decode(text);
  if (bytes.size() > (size + 3) / 4 * 3) abort();
  // Whatever was decoded encodes and decodes back to itself.
  if (harvanta::Base64Decode(harvanta::Base64Encode(bytes)) != bytes) abort();
  return 0;
}
