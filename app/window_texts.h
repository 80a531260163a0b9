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

// The task menu of the task list.
inline constexpr char kContinueTask[] = "继续下载";
inline constexpr char kUpdateTask[] = "更新副本";
inline constexpr char kRemoveTask[] = "删除任务";
// %1: the task's name, %2: its folder.
inline constexpr char kRemoveTaskQuestion[] =
    "从任务列表中删除“%1”。\n要同时删除任务文件夹“%2”和其中下载的全部文件吗？\n"
    "选“否”只删除任务，文件夹和文件都保留。";
inline constexpr char kTaskFolderRefused[] =
    "任务文件夹不在工程项目目录中或经过链接，没有删除任何文件，任务仍在列表中。";
inline constexpr char kTaskFolderNotDeleted[] = "任务文件夹没能全部删除，请检查文件的权限。";
inline constexpr char kTaskRecordNotDeleted[] = "任务记录没能删除，请检查文件的权限。";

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
inline constexpr char kBadRequisiteHost[] =
    "其他主机格式不正确：%1\n请填写主机名或“主机名:端口”，多个主机用逗号或空格隔开。";
inline constexpr char kDefaultFileTypes[] = "*.jpg;*.jpeg;*.jpe;*.gif;*.xbm;*.png;*.bmp";
inline constexpr char kBadSizeLimit[] = "文件大小必须是0或正整数（单位KB）！";
inline constexpr char kNoFileTypes[] = "请填写要取回的文件类型，例如 *.jpg;*.png";
inline constexpr char kFiltersNotSaved[] = "设置无法保存到 %1 ！";
inline constexpr char kAccountMissing[] = "填写了密码，账号不能为空！";
inline constexpr char kCookiesFileUnreadable[] = "Cookies文件无法读取：%1";
inline constexpr char kNoCookiesFile[] = "未选择Cookies文件";

// Update check.
inline constexpr char kNewVersionFound[] = "发现新版本，请立即更新！";
inline constexpr char kUpToDate[] = "已是最新版本";
inline constexpr char kUpdateQuestion[] = "你的软件不是最新版本，是否现在更新？";
inline constexpr char kKeepUpToDate[] = "请保持软件为最新版本才可以正常使用！";
inline constexpr char kNoUpdateNeeded[] = "已经是最新版本，无须更新！";
inline constexpr char kNotChecked[] = "未检查更新";
inline constexpr char kCannotCheck[] = "无法检查更新";
inline constexpr char kNoServiceConfigured[] = "未配置升级服务，无法检查更新！";
inline constexpr char kPackageManaged[] = "此版本由系统软件包管理，请用系统的软件更新升级。";

// Toolbox page: the tools in list order, a line on each for its tooltip, and
// the notices of the tools that are not part of this release.
inline constexpr const char* kToolboxCaptions[] = {
    "关键字工具",  "流量监控",    "下载管理",   "系统配置",
    "SEO分析任务", "SEO流量助手", "网页编辑器", "整站截图工具",
};
inline constexpr const char* kToolboxHints[] = {
    "查询相关关键字，随机抽取组合",
    "网站流量监控组件",
    "切换到下载管理页面",
    "系统配置",
    "SEO分析任务组件",
    "SEO流量组件",
    "打开网页编辑器",
    "打开整站截图工具",
};
inline constexpr char kComponentComing[] = "组件更新中。8月1日更新！";
inline constexpr char kNoSettingsNeeded[] = "V4新版已经去除繁杂设置，高级智能！";
inline constexpr char kUpgradeForComponent[] = "请升级程序或下载站群组件！";
// The tools' programs, below the program's folder.
inline constexpr char kPageEditorPath[] = "/tool/Quillbrook";
inline constexpr char kScreenshotToolPath[] = "/tool/Lumicrest/Lumicrest";

// Module pages.
inline constexpr char kSiteGroupModuleButton[] = "点击在线更新站群模块(27MB)";
inline constexpr char kSeoModuleButton[] = "点击在线更新SEO模块(12MB)";
inline constexpr char kModuleDownloadFailed[] = "下载失败，请至官方网站手动下载模块！";

}  // namespace harvanta::texts
