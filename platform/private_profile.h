#pragma once
// Initialisation files with the semantics of the Windows private-profile
// functions: "[section]" lines, "key=value" lines, sections and keys matched
// without regard to ASCII case, values up to the line end. Bytes are kept as
// they are (GBK texts); lines are written with CR LF.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// True when two GBK texts are equal once ASCII letters are folded. The second
// byte of a two-byte character is never folded, so "Ａ"-like characters whose
// trail byte happens to be a letter compare exactly.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// One initialisation file held in memory, line by line, so that rewriting a
// value keeps every other line (comments, blank lines, order) as it was.
class PrivateProfile {
 public:
  PrivateProfile() = default;

  // Reads the lines of `bytes`; LF and CR LF line ends are both accepted.
  static PrivateProfile FromBytes(std::string_view bytes);
  // The file's content, or an empty profile when it cannot be read.
  static PrivateProfile Load(const std::filesystem::path& file);
  // The file's content to be changed and saved again: an empty profile when the file does not
  // exist, nothing when it exists but cannot be read (so that it is never replaced by a profile
  // holding only what is written now).
  static std::optional<PrivateProfile> LoadForRewrite(const std::filesystem::path& file);

  // The value of `key` in the first section named `section`, with blanks
  // around it and one pair of enclosing double quotes removed; `fallback`
  // when the section or the key is missing.
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback = {}) const;
  bool HasKey(std::string_view section, std::string_view key) const;

  // Sets `key` in `section`: rewrites the key's line in place, or adds the
  // line at the end of the section, or adds the section at the end. False, and
  // nothing changed, when a name is empty, a name holds '=' or ']' where it
  // would break the line, or any text holds a line break or a zero byte.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The file's bytes: every line followed by CR LF.
  std::string ToBytes() const;
  // Writes the file whole or not at all (temporary file, then rename).
  bool Save(const std::filesystem::path& file) const;

 private:
  // Index of the first line of the section's body, or npos.
  size_t FindSectionBody(std::string_view section) const;
  // Index of the key's line within the body starting at `body`, or npos.
  size_t FindKey(size_t body, std::string_view key) const;

  std::vector<std::string> lines_;
};

// The private-profile functions themselves: each call reads the file, and a
// write rewrites it whole (the file is created on the first write).
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view fallback, const std::filesystem::path& file);
bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file);

}  // namespace harvanta
