#pragma once

#include <halvane/Export.h>

#include <functional>
#include <string>

/// \file
/// The process's pool of worker threads. It starts with the first task; when the process exits, it
/// finishes the tasks it has and joins its threads. Thread-safe.

namespace OstrimCoreUtils::ThreadUtils {

/// Runs `task` later on a pool thread and returns at once. Tasks may run side by side. An exception
/// that leaves one is logged under `taskName`. A task that arrives after the pool has been joined is
/// dropped.
HALVANE_PLATFORM_API void runInThreadPool(std::function<void()> task, const std::string& taskName);

/// Waits until every task has run and been destroyed, including those that tasks queue meanwhile. A
/// client calls it before it unloads a library that has queued tasks. Not to be called from a task.
HALVANE_PLATFORM_API void waitUntilIdle();

}  // namespace OstrimCoreUtils::ThreadUtils
