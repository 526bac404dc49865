#pragma once

#include <halvane/IBrowserAdapter.h>

#include <exception>
#include <list>
#include <memory>

namespace VaskelUnified {

/// Stands between the `Browser` and the client's adapter, and hands scripts on one at a time, in order.
///
/// An adapter may call the viewer from inside `executeScript`. Were the viewer then half way through an
/// operation, its view state would be ahead of the page, and a block could arrive twice or before its
/// anchor. So an operation holds its scripts back in a `Batch` until it is complete.
///
/// Owned by a shared pointer and used on the viewer's thread.
class ScriptQueue : public IBrowserAdapter, public std::enable_shared_from_this<ScriptQueue> {
public:
    /// Scripts wait until the last batch ends. The queue may be absent.
    class [[nodiscard]] Batch {
    public:
        explicit Batch(std::shared_ptr<ScriptQueue> queue);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// What the adapter throws reaches the caller; the scripts behind it go out with the next one.
        ~Batch() noexcept(false);

    private:
        std::shared_ptr<ScriptQueue> queue;
        int exceptionsAtStart = std::uncaught_exceptions();
    };

    /// The adapter must be present.
    explicit ScriptQueue(std::shared_ptr<IBrowserAdapter> adapter);

    void executeScript(std::string script) override;

private:
    std::shared_ptr<IBrowserAdapter> adapter;
    std::list<std::string> waiting;
    int openBatches = 0;
};

}  // namespace VaskelUnified
