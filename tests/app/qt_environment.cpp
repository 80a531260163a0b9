// One QApplication, with the program's look, for every test of the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "ui/style_sheet.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Windows are always drawn offscreen in tests, whatever display there is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc_, argv_);
    QApplication::setApplicationDisplayName(QStringLiteral("Harvanta"));
    QApplication::setQuitOnLastWindowClosed(false);
    harvanta::ApplySkinToApplication(*application_);
  }
  void TearDown() override { application_.reset(); }

 private:
  int argc_ = 1;
  char name_[9] = "app_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
