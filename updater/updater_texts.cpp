#include "updater/updater_texts.h"

#include "platform/code_page.h"

namespace harvanta {

const GbkManifestNameSet& GbkManifestNames() {
  namespace t = updater_texts;
  static const GbkManifestNameSet names{
      Utf8ToGbk(t::kVersionSection), Utf8ToGbk(t::kVersionKey),    Utf8ToGbk(t::kNameKey),
      Utf8ToGbk(t::kPathKey),        Utf8ToGbk(t::kDateKey),       Utf8ToGbk(t::kSizeKey),
      Utf8ToGbk(t::kHashKey),        Utf8ToGbk(t::kUnknownVersion)};
  return names;
}

}  // namespace harvanta
