#pragma once
// The fixed texts the crawl shows: row titles, state cells, messages and
// status labels, in GBK. Kept here once; front ends convert them for display.

#include <cstdint>
#include <string>

#include "crawler/app_state.h"
#include "crawler/download_progress.h"

namespace harvanta {

struct CrawlTexts {
  std::string rowStaticTask;        // 静态任务
  std::string stateWaiting;         // 等待开始
  std::string stateAnalysed;        // 分析完毕
  std::string rowDownloaded;        // 下载取回
  std::string stateDownloading;     // 正在下载
  std::string stateDownloaded;      // 下载完毕
  std::string stateDownloadFailed;  // 下载失败
  std::string stateSkipped;         // 已跳过: larger than the task keeps
  std::string analysisStopped;      // 分析任务已经停止！
  std::string analysisDone;         // 分析任务已经完成，下面开始下载数据！
  std::string startFailed;          // 起始地址无法打开，分析任务已经停止！
  std::string downloadStopped;      // 下载任务已经停止！
  std::string downloadDone;         // 下载任务已经完成！
  std::string projectDone;          // 工程项目已经全部完成。
};

// The texts in GBK, converted once.
const CrawlTexts& Texts();

// Row title of a listed file of this kind; empty for a page.
const std::string& RowTitleFor(FileKind kind);

// "正在下载 45%" in GBK: the state of a file whose bytes are arriving; without a known size
// "正在下载".
std::string DownloadingText(std::uint64_t bytes, std::uint64_t expected);

// The status line of the download: files done of all, failed, bytes, speed and time left, e.g.
// "已下载文件:12/40 失败:1 已接收:3.2 MB 速度:1.5 MB/s 剩余时间:0:12" in GBK.
std::string DownloadStatusLine(const DownloadProgress& progress);

// "有 M 个页面无法打开。" and "有 N 个文件下载失败。" in GBK.
std::string PagesFailedText(int count);
std::string FilesFailedText(int count);

// "更新结果：新增 A 个，已更改 C 个，未改变 U 个，失败 F 个。" in GBK: what an update found.
std::string UpdateCountsText(const UpdateCounts& counts);

// "已采集文件:3 图片:10 FLASH:0 压缩文件:0 执行文件:0 文件其它:0" in GBK.
std::string StatusLine(const CrawlCounters& counters);

}  // namespace harvanta
