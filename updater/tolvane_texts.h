#pragma once
// The fixed texts of Tolvane's window, as UTF-8 (Qt shows them as they are).
// Texts that break a line keep the "\r\n" they are written with; labels show
// them through ForDisplay, which turns the pair into Qt's "\n".

#include <QString>
#include <string_view>

namespace harvanta::tolvane_texts {

// Titles.
inline constexpr std::string_view kStartWindowTitle = "在线更新";
inline constexpr std::string_view kScreenTitle = "Harvanta 在线更新";

// Design-time texts of the screen.
inline constexpr std::string_view kWelcome = "欢迎使用在线升级";
inline constexpr std::string_view kFunction = "本程序可以帮助您升级软件到最新版本。";
inline constexpr std::string_view kNameHeader = "文 件 名 称";
inline constexpr std::string_view kSizeHeader = "大小";
inline constexpr std::string_view kStatusHeader = " 状态";
inline constexpr std::string_view kErrorTitle = "出错提示";
inline constexpr std::string_view kErrorExplanation =
    "    您正在安装的更新由于如下原因安装失败，请点击\r\n“取消”终止本次安装过程。";
inline constexpr std::string_view kReasonCaption = "出错原因：";

// Button captions (drawn into the buttons' pictures).
inline constexpr std::string_view kNextCaption = "下一步";
inline constexpr std::string_view kCancelCaption = "取消";
inline constexpr std::string_view kOkCaption = "确定";
inline constexpr std::string_view kRetestCaption = "重新测试网络";

// Network test.
inline constexpr std::string_view kNetworkWorks = "连接Internet正常，可以进行在线升级操作。";
inline constexpr std::string_view kNetworkFails = "连接Internet失败，请检查网络连接后重新测试。";
inline constexpr std::string_view kGuideStart = "点击下一步将开始查询可用的更新。";
inline constexpr std::string_view kGuideQuit = "点击取消将退出在线升级。";

// List phase.
inline constexpr std::string_view kChecking = "正在为您检查最新的产品即组件，请稍后。";
inline constexpr std::string_view kMayTakeMinutes = "该过程可能需要几分钟。";
inline constexpr std::string_view kFetchingList = "正在下载更新列表......";
inline constexpr std::string_view kAlreadyNewest = "您的软件已经是最新版本，不需要更新。";
inline constexpr std::string_view kVisitWebSite =
    "如果想了解最新的发布动态，请访问我们的官方网站！";
inline constexpr std::string_view kClickOkToClose = "请点击确定，关闭更新窗口！";
inline constexpr std::string_view kCurrentVersion = "当前版本：";
inline constexpr std::string_view kNewestVersion = "\r\n最新版本：";
inline constexpr std::string_view kFilesToUpdateBefore = "升级到最新版本，需要更新以下 ";
inline constexpr std::string_view kFilesToUpdateAfter = " 个文件：";
inline constexpr std::string_view kClickNextToUpdate = "点击下一步进行更新。";

// File phase.
inline constexpr std::string_view kDone = "完成";
inline constexpr std::string_view kFailed = "失败";
inline constexpr std::string_view kReplacing = "正在替换更新文件，请稍等......";
inline constexpr std::string_view kUpdated = "软件已经更新到最新版本。";

// Reasons of the error panel (the engine's own reasons come with its results).
inline constexpr std::string_view kListMissingReason =
    "    获取升级列表文件失败，可能服务器正在维护中，请稍后再试！";
inline constexpr std::string_view kNetworkLostReason = "    网络中断，请检查您的网络是否工作正常！";

// The status text of a transfer that the server answered with "not found".
inline constexpr std::string_view kNotFoundStatus = "Not Found";

}  // namespace harvanta::tolvane_texts

namespace harvanta {

// A UTF-8 text as Qt shows it: "\r\n" becomes "\n".
inline QString ForDisplay(std::string_view utf8) {
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

}  // namespace harvanta
