#pragma once
// The updater engine's fixed texts, as UTF-8. Status and reason texts go to
// the window as they are; manifest names are used in GBK (GbkManifestNames).

#include <string>
#include <string_view>

namespace harvanta::updater_texts {

// Final status texts of a transfer.
inline constexpr std::string_view kNotInitialised = "没有初始化";
inline constexpr std::string_view kAlreadyDownloading = "正在下载中……";
inline constexpr std::string_view kLocalFileCannotOpen = "本地文件无法打开";
inline constexpr std::string_view kBlockTimedOut = "数据下载超时，建议重试。";
inline constexpr std::string_view kUserAborted = "用户中止了下载";
inline constexpr std::string_view kNoRangeSupport = "服务器不支持断点续传！";
inline constexpr std::string_view kLengthUnknown = "文件长度未知！";
inline constexpr std::string_view kDownloadComplete = "下载完毕";

// Reason texts of the error panel.
inline constexpr std::string_view kServerListUnverified = "    升级列表文件校验失败，请稍后再试！";
inline constexpr std::string_view kNoPublicKey = "    升级设置缺少签名公钥，无法校验升级列表！";
inline constexpr std::string_view kFileFetchFailedBefore = "    获取文件 '";
inline constexpr std::string_view kFileFetchFailedAfter = "' 失败，请稍后再试！";
inline constexpr std::string_view kReplaceFailedBefore = "    替换文件 '";
inline constexpr std::string_view kReplaceFailedAfter = "' 时出错，可能文件正在使用中，请检查！";
inline constexpr std::string_view kFileUnverifiedBefore = "    文件 '";
inline constexpr std::string_view kFileUnverifiedAfter = "' 校验失败，已停止替换！";

// Manifest section and key names as UTF-8; GbkManifestNames() holds the GBK
// bytes the file carries.
inline constexpr std::string_view kVersionSection = "版本";
inline constexpr std::string_view kVersionKey = "版本号";
inline constexpr std::string_view kNameKey = "文件名";
inline constexpr std::string_view kPathKey = "文件路径";
inline constexpr std::string_view kDateKey = "文件日期";
inline constexpr std::string_view kSizeKey = "文件尺寸";
inline constexpr std::string_view kHashKey = "文件校验";
inline constexpr std::string_view kUnknownVersion = "未知";

// File and folder names of the installation folder.
inline constexpr std::string_view kInstalledManifest = "up.dat";
inline constexpr std::string_view kSignatureFile = "up.dat.sig";
inline constexpr std::string_view kManifestArchive = "up.dat.zip";
inline constexpr std::string_view kWorkingFolder = "update";
inline constexpr std::string_view kArchiveFolder = "temp";

}  // namespace harvanta::updater_texts

namespace harvanta {

// The manifest's names in GBK, converted once.
struct GbkManifestNameSet {
  std::string versionSection, versionKey, nameKey, pathKey, dateKey, sizeKey, hashKey,
      unknownVersion;
};
const GbkManifestNameSet& GbkManifestNames();

}  // namespace harvanta
