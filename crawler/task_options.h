#pragma once
// How a task is copied: what the front end chose for it (wizard, settings file, command line).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harvanta {

// Which of the files the analysis finds are listed (and so fetched by the download). Pages are
// always crawled; a file left out is neither listed nor requested.
struct FileFilter {
  enum class Only {
    All,    // every file
    Text,   // text files only: style sheets, scripts, plain text and data files
    Media,  // images, sound and video, Flash
  };
  Only only = Only::All;
  // When not empty, only files whose name matches one of these patterns ("*.jpg", "*.png";
  // "*" and "?" as wildcards, compared without ASCII case).
  std::vector<std::string> patterns;
  // Files larger than this many KB are not kept (the download stops reading them); 0: no limit.
  std::uint64_t maxKilobytes = 0;
};

// The name of a kind of filter as the settings, the task record and the command line write it
// ("all", "text", "media"), and the kind of a name (nothing for any other text).
inline const char* OnlyName(FileFilter::Only only) {
  switch (only) {
    case FileFilter::Only::Text:
      return "text";
    case FileFilter::Only::Media:
      return "media";
    case FileFilter::Only::All:
      break;
  }
  return "all";
}
inline std::optional<FileFilter::Only> OnlyNamed(std::string_view name) {
  for (FileFilter::Only only :
       {FileFilter::Only::All, FileFilter::Only::Text, FileFilter::Only::Media}) {
    if (name == OnlyName(only)) return only;
  }
  return std::nullopt;
}

// A login for a site behind HTTP authentication. Held in memory only: never written to disk,
// to the task record or to any output.
struct Login {
  std::string user;
  std::string password;
  bool empty() const { return user.empty() && password.empty(); }
};

struct TaskOptions {
  static constexpr int kDefaultConnections = 4;
  static constexpr int kMostConnections = 16;

  // Transfers at once, and connections to one host at most.
  int connections = kDefaultConnections;
  // Pause between requests on each connection; a pause also turns fetching ahead off.
  std::chrono::milliseconds wait{0};

  // A copy that opens offline: more links found (all quoting forms, srcset, style sheets and
  // their url() and @import, base href, meta refresh), style sheets crawled like pages, the
  // requisites of the hosts below fetched too, and every saved page's links rewritten.
  bool complete = false;
  // Hosts ("cdn.example.com", "static.example.com:8080") whose images, style sheets, scripts and
  // fonts a complete copy fetches too, below a folder named after the host.
  std::vector<std::string> requisiteHosts;
  FileFilter filter;
  // Fetch the start host's robots.txt and keep to it.
  bool robots = false;
  // A cookies.txt file (the format browsers export) loaded before the analysis; empty for none.
  std::string cookiesFile;
  // Sent to the start host only (HTTP Basic or Digest), never after a redirect to another host.
  Login login;

  static int ClampConnections(int count) { return std::clamp(count, 1, kMostConnections); }
};

}  // namespace harvanta
