// The Qt tests need one QApplication for the whole run. Without a display they use
// the offscreen platform with a 1024 x 768 screen (CTest sets it; a bare run of the
// binary sets it here).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", KEYBURN_OFFSCREEN_PLATFORM);
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
