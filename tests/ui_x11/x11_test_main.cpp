#include <gtest/gtest.h>

#include <QApplication>

// The X keyboard tests run on the xcb platform of the X server in DISPLAY.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
