/*
 * Checks that waitUntilIdle covers tasks queued by tasks, that a throwing task is logged, and that
 * the pool empties its queue at exit.
 */
#include <coreutils/ThreadUtils.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "support/LogCapture.h"

namespace OstrimCoreUtils::ThreadUtils {
namespace {

TEST(ThreadPool, IsIdleOnlyOnceFollowUpTasksHaveRunAndGone) {
    const auto ranOn = std::make_shared<std::thread::id>(std::this_thread::get_id());
    runInThreadPool([ranOn] { runInThreadPool([ranOn] { *ranOn = std::this_thread::get_id(); }, "second"); },
                    "first");
    waitUntilIdle();

    EXPECT_NE(*ranOn, std::this_thread::get_id());
    // A count of 1 means that both closures are destroyed, not merely run.
    EXPECT_EQ(ranOn.use_count(), 1);
}

TEST(ThreadPool, LogsATaskThatThrows) {
    const VaskelUnified::Testing::LogCapture log;
    runInThreadPool([] { throw std::runtime_error("disk full"); }, "save");
    waitUntilIdle();

    EXPECT_THAT(log.messages(), testing::ElementsAre("task save failed: disk full"));
}

void exitWithTasksQueued() {
    // Runs after the pool's own handler, as the destructor of an older static would.
    std::atexit([] {
        // Were this task run, abort would spoil the exit code that the test expects; waitUntilIdle
        // must still return.
        runInThreadPool([] { std::abort(); }, "too late");
        waitUntilIdle();
    });
    for (int i = 0; i < 1000; ++i) {
        runInThreadPool([] { std::this_thread::yield(); }, "busy");
    }
    runInThreadPool([] { std::fputs("last task ran", stderr); }, "last");
    std::exit(0);
}

TEST(ThreadPoolDeathTest, FinishesItsTasksAtExitAndDropsLaterOnes) {
    // This style starts the binary afresh for the child, so no earlier test has used its pool
    // before the handler above is registered.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(exitWithTasksQueued(), testing::ExitedWithCode(0), "last task ran");
}

}  // namespace
}  // namespace OstrimCoreUtils::ThreadUtils
