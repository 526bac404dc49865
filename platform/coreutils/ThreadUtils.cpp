#include <coreutils/ThreadUtils.h>

#include <logging/VaskelLog.h>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <optional>

namespace OstrimCoreUtils::ThreadUtils {
namespace {

// The tasks read files and scale images; a few threads keep one slow file from holding up the rest.
constexpr std::size_t kThreadCount = 4;

void runAndLogFailure(const std::function<void()>& task, const std::string& taskName) {
    std::string reason = "unknown exception";
    try {
        task();
        return;
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    VaskelLog(VaskelLogger_getLogger("coreutils"), VaskelLogLevel::Error, __FILE__, __LINE__,
              "OstrimCoreUtils::ThreadUtils::runInThreadPool", "task " + taskName + " failed: " + reason);
}

class Pool {
public:
    /// Never destroyed: the destructors of other libraries' statics may still call it.
    static Pool& instance() {
        static Pool* const pool = new Pool;
        return *pool;
    }

    void run(std::function<void()> task, const std::string& taskName) {
        const std::lock_guard lock(mutex);
        if (joined) {
            return;
        }
        if (!threads) {
            threads.emplace(kThreadCount);
            // Registered this late, it runs before the statics of the libraries loaded so far go.
            std::atexit([] { instance().join(); });
        }
        boost::asio::post(*threads, [this, task = std::move(task), taskName]() mutable {
            runAndLogFailure(task, taskName);
            task = nullptr;  // What it captured must be gone by the time the pool counts as idle.
            finishTask();
        });
        ++unfinishedTasks;
    }

    void waitUntilIdle() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return unfinishedTasks == 0; });
    }

private:
    void finishTask() {
        const std::lock_guard lock(mutex);
        if (--unfinishedTasks == 0) {
            idle.notify_all();
        }
    }

    void join() {
        // A task that ends the process cannot wait for itself.
        if (!threads->get_executor().running_in_this_thread()) {
            threads->join();
        }
        const std::lock_guard lock(mutex);
        joined = true;
        unfinishedTasks = 0;  // Whatever slipped in during the join will never run.
        idle.notify_all();
    }

    std::mutex mutex;
    std::condition_variable idle;
    std::optional<boost::asio::thread_pool> threads;
    std::size_t unfinishedTasks = 0;
    bool joined = false;
};

}  // namespace

void runInThreadPool(std::function<void()> task, const std::string& taskName) {
    Pool::instance().run(std::move(task), taskName);
}

void waitUntilIdle() {
    Pool::instance().waitUntilIdle();
}

}  // namespace OstrimCoreUtils::ThreadUtils
