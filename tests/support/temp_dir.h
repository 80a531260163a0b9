#pragma once
// A fresh folder below the system's temporary folder, removed with its content.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace harvanta::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole content of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);
// Writes (replaces) a file, creating its folders.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);
// `n` bytes of a fixed pseudo-random sequence chosen by `seed`.
std::string RandomBytes(size_t n, unsigned seed = 7);
// The time of a UTC calendar date and time of day.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second);
// Sets a file's access and modification time; throws when it cannot.
void SetModified(const std::filesystem::path& file, std::time_t when);

}  // namespace harvanta::test
