#pragma once
// The fixed texts the main program's windows show or compare, in UTF-8.
// Labels that appear once are written where their control is built.

namespace harvanta::texts {

inline constexpr char kProgramTitle[] = "Harvanta";
inline constexpr char kVersion[] = "40.17.1326";

// Main window.
inline constexpr char kAskTitle[] = "询问";
inline constexpr char kCloseQuestion[] = "请确认已经结束了下载任务，需要关闭软件？";
inline constexpr char kTutorialComing[] = "教程更新中，稍后放出！";

// Wizard.
inline constexpr char kDatabaseChoiceHint[] = "请在新建动态任务处选中[下载SQL数据库]";
inline constexpr char kTaskNameMissing[] = "任务名不能为空或不能含有特殊字符！";
inline constexpr char kAddressMissing[] = "网址不能为空或不能含有特殊字符！";
inline constexpr char kChooseCms[] = "请选择需要下载的CMS模板类型";
inline constexpr char kCmsPrompt[] = "请下拉选择";
inline constexpr char kReachFailed[] = "获取错误！";
inline constexpr char kReachOk[] = "获取正常！";
inline constexpr char kRowStaticTask[] = "静态任务";
inline constexpr char kRowDynamicTask[] = "动态任务";
inline constexpr char kRowTemplateTask[] = "模板下载";
inline constexpr char kStateWaiting[] = "等待开始";
inline constexpr char kTemplateTaskName[] = "模板文件";

// Update check.
inline constexpr char kNewVersionFound[] = "发现新版本，请立即更新！";
inline constexpr char kUpToDate[] = "已是最新版本";
inline constexpr char kUpdateQuestion[] = "你的软件不是最新版本，是否现在更新？";
inline constexpr char kKeepUpToDate[] = "请保持软件为最新版本才可以正常使用！";
inline constexpr char kNoUpdateNeeded[] = "已经是最新版本，无须更新！";

}  // namespace harvanta::texts
