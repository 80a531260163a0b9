#pragma once
// Where the main program keeps the file filter that every new task takes: the [filters] section
// of its settings. The wizard's file-type page shows and saves it; a new task reads it.

#include <filesystem>

#include "crawler/task_options.h"

namespace harvanta {

struct FilterStore {
  // harvanta.ini beside the programs.
  std::filesystem::path shippedFile;
  // The user's settings file that overrides the shipped one; empty when the program folder is
  // writable, and then the shipped file itself receives what is saved.
  std::filesystem::path userFile;

  // The stored filter: the user's file over the shipped one over the built-in defaults.
  FileFilter Read() const;
  // Stores `filter` as [filters] of the file that receives the user's settings, keeping every
  // other line of it; creates the file and its folder when missing. False when it cannot be
  // written.
  bool Write(const FileFilter& filter) const;
  // The file Write writes.
  const std::filesystem::path& writtenFile() const {
    return userFile.empty() ? shippedFile : userFile;
  }
};

}  // namespace harvanta
