#include "messageviewer/ScriptQueue.h"

namespace VaskelUnified {

ScriptQueue::Batch::Batch(std::shared_ptr<ScriptQueue> queue) : queue(std::move(queue)) {
    if (this->queue) {
        ++this->queue->openBatches;
    }
}

ScriptQueue::Batch::~Batch() noexcept(false) {
    if (!queue) {
        return;
    }
    // The batch stays open while it delivers, so that what the adapter causes joins the end of the queue.
    const auto close = [](ScriptQueue* open) { --open->openBatches; };
    const std::unique_ptr<ScriptQueue, decltype(close)> closer(queue.get(), close);
    if (queue->openBatches > 1 || std::uncaught_exceptions() > exceptionsAtStart) {
        return;
    }
    while (!queue->waiting.empty()) {
        std::string script = std::move(queue->waiting.front());
        queue->waiting.pop_front();
        queue->adapter->executeScript(std::move(script));
    }
}

ScriptQueue::ScriptQueue(std::shared_ptr<IBrowserAdapter> adapter) : adapter(std::move(adapter)) {}

void ScriptQueue::executeScript(std::string script) {
    const Batch batch(shared_from_this());
    waiting.push_back(std::move(script));
}

}  // namespace VaskelUnified
