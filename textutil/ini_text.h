#pragma once
// An in-memory table of texts addressed by section and key, in insertion order.

#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

class IniText {
 public:
  // Stores the value; replaces it in place when the (section, key) pair
  // exists (compared exactly). False, and nothing changed, when the section
  // or the key is blank (empty or spaces only).
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);

  // The stored value, or an empty text when there is none or a name is blank.
  std::string GetValue(std::string_view section, std::string_view key) const;

  // Replaces `names` with every distinct key name of the table, in the order
  // each was first stored, whatever its section. Returns their number.
  int KeyNames(std::vector<std::string>& names) const;

  const std::vector<IniEntry>& Entries() const { return entries_; }

 private:
  std::vector<IniEntry> entries_;
};

}  // namespace harvanta
