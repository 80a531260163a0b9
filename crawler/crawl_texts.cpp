#include "crawler/crawl_texts.h"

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
      .stateDownloaded = G("下载完毕"),
      .stateDownloadFailed = G("下载失败"),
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
