#pragma once

// Included before every test source of a combined test program: each test class's QTEST_MAIN (or
// QTEST_GUILESS_MAIN, QTEST_APPLESS_MAIN) registers the main it would have had as a program of its
// own, and the one main of the program (TestMain.cpp) runs the class its first argument names.
// One program for many test classes costs one link and lets their sources compile in batches.

#include <QtTest/qtest.h>

namespace vorimo::test {

using TestMainFunction = int (*)(int argc, char* argv[]);

// Records `run` as the main of the test class `name`; true, for a static initialiser to hold.
bool registerTestMain(const char* name, TestMainFunction run);

} // namespace vorimo::test

// The body is Qt's own (qtest.h), so every class starts exactly as it did with a main of its own.
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                  \
    static int vorimoTestMain_##TestObject(int argc, char* argv[]) {                                         \
        TESTLIB_SELFCOVERAGE_START(#TestObject)                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                   \
        __VA_ARGS__                                                                                          \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }                                                                                                        \
    [[maybe_unused]] static const bool vorimoTestRegistered_##TestObject =                                   \
        ::vorimo::test::registerTestMain(#TestObject, &vorimoTestMain_##TestObject);
