#include "Client.h"
#include "EventLoop.h"
#include "Files.h"
#include "Output.h"
#include "PageServer.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace Chat {
namespace {

namespace fs = std::filesystem;

constexpr int kExitBadLine = 1;
constexpr int kExitFailure = 2;
constexpr const char* kUsage = "usage: halvane_chat [FILE]\n       halvane_chat --headless FILE\n";
constexpr const char* kStandardInput = "-";
/// A conversation file is held whole while it plays; standard input has no bound, as it is read a line at
/// a time.
constexpr std::uintmax_t kMaxConversationBytes = std::uintmax_t(1) << 30;

struct Options {
    bool headless = false;
    std::string file = HALVANE_CHAT_DIRECTORY "/samples/cloud.jsonl";
};

std::optional<Options> parseOptions(std::vector<std::string> arguments) {
    Options options;
    options.headless = std::erase(arguments, "--headless") > 0;
    if (arguments.empty() && !options.headless) {
        return options;
    }
    if (arguments.size() != 1 || arguments[0].starts_with("--")) {
        return std::nullopt;
    }
    options.file = arguments[0];
    return options;
}

template <class Handler>
void forEachLine(std::istream& input, const std::string& file, const fs::path& directory, Handler handle) {
    Line line{.file = file, .directory = directory};
    while (std::getline(input, line.text)) {
        ++line.number;
        handle(line);
    }
}

/// The lines of the conversation file and of standard input, with paths relative to where the user is.
class Input {
public:
    explicit Input(const std::string& file)
        : file(file), content(isStandardInput() ? "" : readFile(file, kMaxConversationBytes)) {}

    bool isStandardInput() const { return file == kStandardInput; }

    template <class Handler>
    void readFileLines(Handler handle) const {
        std::istringstream lines(content);
        forEachLine(lines, file, (userDirectory / file).parent_path(), handle);
    }

    template <class Handler>
    void readStandardInput(Handler handle) const {
        forEachLine(std::cin, "<stdin>", userDirectory, handle);
    }

private:
    std::string file;
    std::string content;
    fs::path userDirectory = fs::current_path();
};

void runHeadless(const Input& input, Client& client, EventLoop& loop) {
    client.openWindow(printScript);
    // Finishing each event before the next keeps the output in the order of the input.
    const auto play = [&](const Line& line) {
        client.play(line);
        loop.runUntilIdle();
    };
    if (input.isStandardInput()) {
        input.readStandardInput(play);
    } else {
        input.readFileLines(play);
    }
}

/// Call this before there are other threads: they inherit the mask, so only one hears the signals.
void stopOnInterrupt(const std::shared_ptr<EventLoop>& loop) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, loop] {
        int received = 0;
        sigwait(&signals, &received);
        loop->stop();
    }).detach();
}

void serve(const Input& input, Client& client, const std::shared_ptr<EventLoop>& loop) {
    stopOnInterrupt(loop);

    const auto onPageOpened = [&](const ScriptRunner& runScript) {
        loop->post([&client, runScript] { client.showInNewWindow(runScript); });
    };
    const auto onRequest = [&](const std::string& request) {
        loop->post([&client, request] { client.handleRequest(request); });
    };
    const PageServer server(".", {onPageOpened, onRequest});
    std::cout << server.getAddress() << '\n' << std::flush;

    // A page that is opened at once waits in the loop's queue for this.
    input.readFileLines([&](const Line& line) { client.play(line); });

    // Nothing can wake this thread from its read, so it shares the loop and is left behind at the end.
    std::cin.tie(nullptr);
    std::thread([input, loop, &client] {
        input.readStandardInput(
            [&](const Line& line) { loop->post([&client, line] { client.play(line); }); });
    }).detach();

    loop->run();
}

int run(const Options& options) {
    const Input input(options.file);
    // From here on a path that the library writes into the page is also an address on the server.
    fs::current_path(HALVANE_CHAT_DIRECTORY "/page");

    const auto loop = std::make_shared<EventLoop>();
    const PrivateCache cache;
    Client client(*loop, options.headless ? Printed::Everything : Printed::UserActions);
    if (options.headless) {
        runHeadless(input, client, *loop);
    } else {
        serve(input, client, loop);
    }
    return client.hasSkippedLines() ? kExitBadLine : 0;
}

}  // namespace
}  // namespace Chat

int main(int argc, char** argv) try {
    const auto options = Chat::parseOptions({argv + 1, argv + argc});
    if (!options) {
        std::cerr << Chat::kUsage;
        return Chat::kExitFailure;
    }
    return Chat::run(*options);
} catch (const std::exception& error) {
    std::cerr << "halvane_chat: " << error.what() << '\n';
    return Chat::kExitFailure;
}
