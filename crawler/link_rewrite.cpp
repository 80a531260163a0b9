#include "crawler/link_rewrite.h"

#include <algorithm>

#include "crawler/scan_text.h"
#include "platform/ascii_case.h"
#include "textutil/uri_reference.h"

namespace harvanta {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendPercentEscape(std::string& out, char c) {
  const auto b = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[b >> 4];
  out += kHex[b & 0x0F];
}

// The bytes a path segment of a reference keeps as they are.
bool KeptInSegment(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&()*+,;=:@").find(c) != std::string_view::npos;
}

std::string EscapeSegment(std::string_view segment) {
  std::string out;
  out.reserve(segment.size());
  for (char c : segment) {
    if (KeptInSegment(c)) {
      out += c;
    } else {
      AppendPercentEscape(out, c);
    }
  }
  return out;
}

// The names of a path's folders, from the root down (the root itself left out).
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const std::filesystem::path& part : folder.relative_path()) {
    if (!part.empty()) names.push_back(part.string());
  }
  return names;
}

bool IsCssBlankOrControl(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == ' ';
}

void AppendCssHexEscape(std::string& out, unsigned char b) {
  constexpr char kLowerHex[] = "0123456789abcdef";
  out += '\\';
  if (b >= 0x10) out += kLowerHex[b >> 4];
  out += kLowerHex[b & 0x0F];
  out += ' ';  // ends the escape, so that a hex digit after it is not read into it
}

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A refresh URL that would read as "url=..." itself.
bool StartsLikeUrlEquals(std::string_view reference) {
  if (!StartsWithIgnoringAsciiCase(reference, "url")) return false;
  size_t i = 3;
  while (i < reference.size() && scan::IsBlank(reference[i])) ++i;
  return i < reference.size() && reference[i] == '=';
}

}  // namespace

std::string ApplyReplacements(std::string_view text, std::vector<Replacement> replacements) {
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (const Replacement& r : replacements) {
    if (r.begin > r.end || r.end > text.size() || r.begin < copied) continue;
    out.append(text.substr(copied, r.begin - copied));
    out += r.text;
    copied = r.end;
  }
  out.append(text.substr(copied));
  return out;
}

std::string RelativeLinkPath(const std::filesystem::path& fromFile,
                             const std::filesystem::path& toFile) {
  const std::filesystem::path from = fromFile.lexically_normal();
  const std::filesystem::path to = toFile.lexically_normal();
  const std::vector<std::string> fromFolders = FolderNames(from.parent_path());
  const std::vector<std::string> toFolders = FolderNames(to.parent_path());
  size_t common = 0;
  while (common < fromFolders.size() && common < toFolders.size() &&
         fromFolders[common] == toFolders[common]) {
    ++common;
  }
  std::string reference;
  for (size_t i = common; i < fromFolders.size(); ++i) reference += "../";
  for (size_t i = common; i < toFolders.size(); ++i) reference += EscapeSegment(toFolders[i]) + "/";
  reference += EscapeSegment(to.filename().string());
  if (reference.empty()) return "./";
  // "a:b.html" would be read as scheme "a"; ":" is kept, so the first segment is guarded.
  if (HasUriScheme(reference.substr(0, reference.find('/')))) reference.insert(0, "./");
  return reference;
}

std::string EscapeForHtmlAttribute(std::string_view value, char quote) {
  std::string out;
  out.reserve(value.size());
  const bool unquoted = quote != '"' && quote != '\'';
  for (char c : value) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '"' && (quote == '"' || unquoted)) {
      out += "&quot;";
    } else if (c == '\'' && (quote == '\'' || unquoted)) {
      out += "&#39;";
    } else if (!unquoted) {
      out += c;
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '=' || c == '`' || scan::IsBlank(c)) {
      out += "&#" + std::to_string(static_cast<int>(c)) + ";";
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeForCssUrl(std::string_view value, char quote) {
  std::string out;
  out.reserve(value.size());
  const bool unquoted = quote != '"' && quote != '\'';
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' && i > 0 && scan::IsGbkSecondByte(value, i)) {
      out += c;  // the second byte of a GBK character, which the scan reads as such
    } else if (c == '\\' || (c == quote && !unquoted) ||
               (unquoted && (c == '(' || c == ')' || c == '"' || c == '\''))) {
      out += '\\';
      out += c;
    } else if (c == '<' || (b < 0x20 || b == 0x7F) || (unquoted && IsCssBlankOrControl(b))) {
      AppendCssHexEscape(out, b);
    } else {
      out += c;
    }
  }
  return out;
}

std::string EscapeForLink(const FoundLink& link, std::string_view reference) {
  std::string value;
  switch (link.source) {
    case LinkSource::CssUrl:
    case LinkSource::CssImport:
      value = EscapeForCssUrl(reference, link.quote);
      break;
    case LinkSource::Srcset:
      for (size_t i = 0; i < reference.size(); ++i) {
        const char c = reference[i];
        const bool edgeComma = c == ',' && (i == 0 || i + 1 == reference.size());
        if (scan::IsBlank(c) || edgeComma) {
          AppendPercentEscape(value, c);
        } else {
          value += c;
        }
      }
      break;
    case LinkSource::MetaRefresh:
      if (StartsLikeUrlEquals(reference)) value = "./";
      for (size_t i = 0; i < reference.size(); ++i) {
        const char c = reference[i];
        const bool quoteHere = c == '"' || c == '\'';
        if (quoteHere && (c == link.quote || (value.empty() && i == 0))) {
          AppendPercentEscape(value, c);
        } else {
          value += c;
        }
      }
      break;
    case LinkSource::Attribute:
      value = std::string(reference);
      break;
  }
  if (!link.inAttribute) return value;
  if (link.source == LinkSource::Attribute && link.attributeQuote != '"' &&
      link.attributeQuote != '\'') {
    return "\"" + EscapeForHtmlAttribute(value, '"') + "\"";
  }
  std::string text = EscapeForHtmlAttribute(value, link.attributeQuote);
  if (link.afterOpenReference && !text.empty() &&
      (IsAsciiAlphanumeric(text[0]) || text[0] == '=')) {
    text.replace(0, 1, "&#" + std::to_string(static_cast<int>(text[0])) + ";");
  }
  return text;
}

}  // namespace harvanta
