#include "http/rc4.h"

#include <array>
#include <cstdint>
#include <utility>

namespace harvanta {

std::string Rc4(std::string_view key, std::string_view data) {
  if (key.empty()) return {};
  std::array<std::uint8_t, 256> state;
  for (int i = 0; i < 256; ++i) state[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + state[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(state[i], state[j]);
  }

  std::string out(data);
  std::uint8_t a = 0, b = 0;
  for (char& c : out) {
    a = static_cast<std::uint8_t>(a + 1);
    b = static_cast<std::uint8_t>(b + state[a]);
    std::swap(state[a], state[b]);
    c = static_cast<char>(static_cast<std::uint8_t>(c) ^
                          state[static_cast<std::uint8_t>(state[a] + state[b])]);
  }
  return out;
}

}  // namespace harvanta
