#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace Chat {

/// The client's one thread for the viewer and the services, which take no locks. The server's threads,
/// the reader of standard input and the library's pool hand their work over with `post`.
class EventLoop {
public:
    using Task = std::function<void()>;

    /// Queues a task. Any thread may call this.
    void post(Task task);

    /// Makes `run` return after the task in hand. Any thread may call this.
    void stop();

    /// Runs tasks as they come, until `stop`.
    void run();

    /// Runs tasks until neither this loop nor the library's pool has any left.
    void runUntilIdle();

private:
    /// The next task; an empty one when there is none.
    Task take();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Task> tasks;
    bool stopped = false;
};

}  // namespace Chat
