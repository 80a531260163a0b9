#pragma once
// The RC4 stream cipher, as the program's web service uses it.

#include <string>
#include <string_view>

namespace harvanta {

// Key schedule over a 256-byte state with the key bytes repeated, then each data byte XORed with
// the next byte of the output stream; no stream bytes are dropped. The same call enciphers and
// deciphers. Every call starts from a fresh key schedule. An empty key has no schedule: the result
// is then empty.
std::string Rc4(std::string_view key, std::string_view data);

}  // namespace harvanta
