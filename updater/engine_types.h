#pragma once
// Small types the updater engine hands to its front end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harvanta {

// Lets the front end deliver its pending events in the middle of long work.
// Empty where there is nothing to deliver (tests, a front end without window).
using EventPump = std::function<void()>;

// A file of the server copy whose date differs from the installed copy's.
// Texts are GBK bytes as the manifest holds them.
struct ChangedFile {
  std::string name;       // "文件名": the section name and the archive's base name
  std::string sizeText;   // "文件尺寸" as written, shown in the size column
  std::int64_t size = 0;  // its numeric value (0 when it is no number)
};

// The result of comparing the server copy with the installed copy.
struct ManifestComparison {
  bool versionsEqual = false;
  std::string installedVersion;    // "版本号" of the installed copy (GBK)
  std::string serverVersion;       // "版本号" of the server copy (GBK)
  std::vector<ChangedFile> files;  // in the order of the server copy's lines
  std::int64_t totalSize = 0;      // sum of the files' sizes
};

}  // namespace harvanta
