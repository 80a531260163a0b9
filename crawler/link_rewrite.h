#pragma once
// Links of a saved page or style sheet written anew for reading from disk: byte ranges replaced in
// place, the relative path from one file of a copy to another, and the escaping that keeps a new
// value whole inside its attribute, CSS string or url(...).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "crawler/complete_scan.h"

namespace harvanta {

struct Replacement {
  size_t begin = 0, end = 0;
  std::string text;
};

// The text with the bytes [begin, end) of each replacement replaced by its text; every other byte
// stays as it was. The replacements are taken in order of `begin` (those with equal begins in the
// order given) and one is left out when its range is reversed (begin > end), reaches past the end
// of the text, or begins before the end of the last one applied (an overlap). Empty ranges insert
// their text; two at one place insert both, in order.
std::string ApplyReplacements(std::string_view text, std::vector<Replacement> replacements);

// The relative reference from the file `fromFile` to the file `toFile` (both absolute on-disk paths
// with UTF-8 names; "." and ".." segments are resolved first) as a browser that opened `fromFile`
// from disk needs it: a "../" for each folder to climb, then the folders down and the file name,
// each segment percent-escaped (see below). The same folder gives "name", a subfolder "sub/name", a
// folder above "../name"; a target ending in "/" (a folder) gives "sub/" or "./". When the first
// segment would read as a scheme ("a:b.html") the reference starts with "./".
//
// A segment keeps ASCII letters, digits and - . _ ~ ! $ & ( ) * + , ; = : @; every other byte
// (%, ?, #, blanks, control bytes, " ' < > \ ^ ` { | } [ ] and each byte of 0x80 and above) becomes
// %XX with upper-case hex digits, which a browser turns back into the byte to find the file.
std::string RelativeLinkPath(const std::filesystem::path& fromFile,
                             const std::filesystem::path& toFile);

// `value` made fit to stand inside an HTML attribute value quoted with `quote`: "&" as "&amp;" and
// the quote as "&quot;" ('"') or "&#39;" ('\''). For an unquoted value (quote 0, or any other byte)
// every byte that would end it or be misread is written as a character reference as well: & " ' <
// > = ` and the blanks (tab, line feed, form feed, carriage return, space as &#9; &#10; &#12; &#13;
// &#32;), so that the result can stand anywhere inside an unquoted value. An empty result cannot be
// a whole unquoted value ("href= title=x" would take "title=x"): see EscapeForLink.
std::string EscapeForHtmlAttribute(std::string_view value, char quote);

// `value` made fit to stand inside a CSS string quoted with `quote` ('"' or '\'') or an unquoted
// url(...) (quote 0): "\" as "\\"; in a string the quote as \" or \'; in url(...) also ( ) " ' each
// behind a "\"; control bytes and, unquoted, blanks as hex escapes ("\a " for a line feed, "\20 "
// for a space) and "<" as "\3c " everywhere (so that no "</style" appears in a page). Bytes of
// 0x80 and above stay as they are, and so does a "\" that ScanCssLinks reads as the second byte
// of a GBK character.
std::string EscapeForCssUrl(std::string_view value, char quote);

// The text to write over the range of `link` so that a browser (and ScanHtmlLinks or ScanCssLinks)
// reads `reference` as its value. CSS values are escaped with EscapeForCssUrl; a srcset candidate
// has its blanks, and commas at either end, percent-escaped (they would split the candidate; an
// empty one cannot be written, as srcset skips it); a
// refresh URL has its own quote, a quote at its start, percent-escaped and gets "./" in front when
// it begins with "url=" (any case, blanks before "="; an empty one cannot be written where the page
// has no "url=": name the page by its file instead); then, for a value inside an HTML attribute,
// EscapeForHtmlAttribute with the attribute's quote. A whole unquoted attribute value is written
// as a double-quoted one (href=a.html becomes href="b.html"), so that it may even be empty; after
// a reference without ";" (afterOpenReference) a first letter, digit or "=" is written as one.
// Added to what the rewriting needed: the caller need not know the escaping rules of each place.
std::string EscapeForLink(const FoundLink& link, std::string_view reference);

}  // namespace harvanta
