/*
 * Keeps a first-in, first-out queue under one mutex, and runs each task with the mutex released so
 * that a task may itself post or stop.
 */
#include "EventLoop.h"

#include <coreutils/ThreadUtils.h>

#include <utility>

namespace Chat {

void EventLoop::post(Task task) {
    const std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
    changed.notify_one();
}

void EventLoop::stop() {
    const std::lock_guard lock(mutex);
    stopped = true;
    changed.notify_one();
}

void EventLoop::run() {
    while (true) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stopped || !tasks.empty(); });
        // Looked at before the queue: tasks still waiting are not run after a stop.
        if (stopped) {
            return;
        }
        // `take` locks the same mutex, which is not recursive.
        lock.unlock();
        take()();
    }
}

void EventLoop::runUntilIdle() {
    while (true) {
        // The pool comes first, since its work may post tasks; only then does an empty queue mean
        // idle.
        OstrimCoreUtils::ThreadUtils::waitUntilIdle();
        const Task task = take();
        if (!task) {
            return;
        }
        task();
    }
}

EventLoop::Task EventLoop::take() {
    const std::lock_guard lock(mutex);
    if (tasks.empty()) {
        return {};
    }
    Task task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

}  // namespace Chat
