#include "crawler/crawl_texts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/code_page.h"

namespace harvanta {
namespace {

std::string G(std::string_view utf8) {
  return Utf8ToGbk(utf8);
}

struct KindTexts {
  std::string image = G("图片文件");
  std::string media = G("媒体文件");
  std::string archive = G("压缩文件");
  std::string executable = G("执行文件");
  std::string other = G("未知文件");
  std::string none;
};

struct StatusLabels {
  std::string pages = G("已采集文件:");
  std::string images = G(" 图片:");
  std::string media = G(" FLASH:");
  std::string archives = G(" 压缩文件:");
  std::string executables = G(" 执行文件:");
  std::string others = G(" 文件其它:");
};

}  // namespace

const CrawlTexts& Texts() {
  static const CrawlTexts texts{
      .rowStaticTask = G("静态任务"),
      .stateWaiting = G("等待开始"),
      .stateAnalysed = G("分析完毕"),
      .rowDownloaded = G("下载取回"),
      .stateDownloading = G("正在下载"),
      .stateDownloaded = G("下载完毕"),
      .stateDownloadFailed = G("下载失败"),
      .stateSkipped = G("已跳过"),
      .analysisStopped = G("分析任务已经停止！"),
      .analysisDone = G("分析任务已经完成，下面开始下载数据！"),
      .startFailed = G("起始地址无法打开，分析任务已经停止！"),
      .downloadStopped = G("下载任务已经停止！"),
      .downloadDone = G("下载任务已经完成！"),
      .projectDone = G("工程项目已经全部完成。"),
  };
  return texts;
}

const std::string& RowTitleFor(FileKind kind) {
  static const KindTexts texts;
  switch (kind) {
    case FileKind::Image:
      return texts.image;
    case FileKind::Media:
      return texts.media;
    case FileKind::Archive:
      return texts.archive;
    case FileKind::Executable:
      return texts.executable;
    case FileKind::Other:
      return texts.other;
    case FileKind::Page:
      break;
  }
  return texts.none;
}

std::string DownloadingText(std::uint64_t bytes, std::uint64_t expected) {
  if (expected == 0) return Texts().stateDownloading;
  const std::uint64_t percent = std::min<std::uint64_t>(bytes * 100 / expected, 100);
  return Texts().stateDownloading + " " + std::to_string(percent) + "%";
}

namespace {

// "950 B", "3.2 KB", "41.0 MB", "1.2 GB".
std::string ByteCount(double bytes) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  size_t unit = 0;
  while (bytes >= 1024 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, kUnits[unit]);
  return text;
}

// "0:12", "1:05:00".
std::string Duration(std::chrono::seconds time) {
  const long long total = time.count();
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  }
  return text;
}

}  // namespace

std::string DownloadStatusLine(const DownloadProgress& p) {
  std::string line = G("已下载文件:") + std::to_string(p.filesDone) + "/" +
                     std::to_string(p.filesTotal) + G(" 失败:") + std::to_string(p.failed) +
                     G(" 已接收:") + ByteCount(static_cast<double>(p.bytes)) + G(" 速度:") +
                     ByteCount(p.bytesPerSecond) + "/s";
  if (p.timeLeft) line += G(" 剩余时间:") + Duration(*p.timeLeft);
  return line;
}

std::string UpdateCountsText(const UpdateCounts& c) {
  return G("更新结果：新增 ") + std::to_string(c.added) + G(" 个，已更改 ") +
         std::to_string(c.changed) + G(" 个，未改变 ") + std::to_string(c.unchanged) +
         G(" 个，失败 ") + std::to_string(c.failed) + G(" 个。");
}

std::string PagesFailedText(int count) {
  return G("有 ") + std::to_string(count) + G(" 个页面无法打开。");
}

std::string FilesFailedText(int count) {
  return G("有 ") + std::to_string(count) + G(" 个文件下载失败。");
}

std::string StatusLine(const CrawlCounters& c) {
  static const StatusLabels labels;
  return labels.pages + std::to_string(c.pages) + labels.images + std::to_string(c.images) +
         labels.media + std::to_string(c.media) + labels.archives + std::to_string(c.archives) +
         labels.executables + std::to_string(c.executables) + labels.others +
         std::to_string(c.others);
}

}  // namespace harvanta
