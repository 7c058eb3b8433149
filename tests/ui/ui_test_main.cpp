#include <gtest/gtest.h>

#include <QApplication>

#include "ui/dialog_driver.h"

// The widget tests share one application on the offscreen platform.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vantor::test::watchModalWindows();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
