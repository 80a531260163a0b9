#include "textutil/code_page.h"

#include "platform/code_page.h"

namespace harvanta {

std::string AnsiToUtf8(std::string_view text) {
  return GbkToUtf8(text);
}

std::string Utf8ToAnsi(std::string_view bytes) {
  return Utf8ToGbk(bytes);
}

}  // namespace harvanta
