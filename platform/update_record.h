#pragma once
// What the main program and the updater tell each other about one update
// run, beyond starting each other:
//
// - Brastell starts Tolvane with the service version that made the update
//   due in the environment variable kOfferedVersionVariable.
// - When Tolvane then finds nothing to replace, it notes that version in the
//   main program's settings file (kSettingsFileName beside the programs),
//   section kUpdateRecordSection, key kNothingToUpdateForKey. Brastell reads
//   it at start-up and does not hand over again for that version.

namespace harvanta {

inline constexpr char kOfferedVersionVariable[] = "HARVANTA_OFFERED_VERSION";
inline constexpr char kUpdateRecordSection[] = "update";
inline constexpr char kNothingToUpdateForKey[] = "nothing_to_update_for";

}  // namespace harvanta
