#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a QApplication, so tests can drive widgets
// (offscreen) and child processes (which report through the event loop).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
