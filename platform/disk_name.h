#pragma once
// File names on disk are UTF-8; texts are GBK. A name segment taken from a
// text is kept when its bytes already form valid UTF-8 and is converted from
// GBK otherwise; bytes that are neither stay as they are.

#include <string>
#include <string_view>

namespace harvanta {

// The on-disk (UTF-8) form of one name segment.
std::string DiskName(std::string_view segment);

}  // namespace harvanta
