// A stand-in for the main program in Tolvane's tests: when started it appends
// one line to "brastell-started.txt" in its own folder, naming the release it
// was built as and the number of arguments it got, and ends.

#include <fcntl.h>
#include <unistd.h>

#include <string>

#ifndef STANDIN_RELEASE
#error "STANDIN_RELEASE names the release this stand-in belongs to"
#endif

int main(int argc, char**) {
  std::string self(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
  if (n <= 0) return 1;
  self.resize(static_cast<size_t>(n));
  const std::string marker = self.substr(0, self.rfind('/') + 1) + "brastell-started.txt";
  const std::string line =
      "release=" STANDIN_RELEASE " arguments=" + std::to_string(argc - 1) + "\n";
  const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return 1;
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return written ? 0 : 1;
}
