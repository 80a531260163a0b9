#pragma once
// Standard Base64 (RFC 4648 alphabet and "=" fill) with a tolerant decoder.

#include <string>
#include <string_view>

#include "textutil/event_pump.h"

namespace harvanta {

// Bytes to one unbroken line of Base64 text.
std::string Base64Encode(std::string_view bytes);

// Base64 text to bytes. Spaces and CR LF pairs anywhere are ignored; a
// character outside the alphabet ends the reading of its group of four; never
// fails. `pump` runs after every group.
std::string Base64Decode(std::string_view text, const EventPump& pump = {});

}  // namespace harvanta
