#include "PageServer.h"

#include "Files.h"
#include "Json.h"

#include <chrono>
#include <condition_variable>
#include <random>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Chat {
namespace {

using namespace std::chrono_literals;

constexpr const char* kHost = "127.0.0.1";
constexpr int kTokenDigits = 32;
/// Every open connection holds a thread, and a browser opens six.
constexpr std::size_t kServerThreads = 24;
/// The page's own files are small; one that is not was put there by mistake.
constexpr std::uintmax_t kMaxAssetBytes = 16 << 20;

constexpr std::pair<std::string_view, const char*> kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".svg", "image/svg+xml"},
    {".gif", "image/gif"},
};

/// The library's handlers are inline and its page calls are evaluated, so a policy cannot stop a script
/// that slips into a message. It still keeps the page from fetching anything elsewhere.
constexpr const char* kContentSecurityPolicy =
    "default-src 'self' 'unsafe-inline' 'unsafe-eval'; img-src 'self' data:";

std::string makeToken() {
    std::random_device random;
    std::string token;
    for (int digit = 0; digit < kTokenDigits; ++digit) {
        token += "0123456789abcdef"[random() % 16];
    }
    return token;
}

}  // namespace

/// The scripts on their way to one page.
class PageServer::ScriptStream {
public:
    void send(const std::string& script) {
        const std::lock_guard lock(mutex);
        if (!closed) {
            unsent += "data: " + serialize(toJson(script)) + "\n\n";
            changed.notify_one();
        }
    }

    void close() {
        const std::lock_guard lock(mutex);
        closed = true;
        changed.notify_one();
    }

    /// Waits for scripts and writes them. False ends the response.
    bool writeTo(httplib::DataSink& sink) {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 1s, [this] { return closed || !unsent.empty(); });
        if (closed) {
            return false;
        }
        const std::string events = std::exchange(unsent, {});
        lock.unlock();
        return events.empty() ? sink.is_writable() : sink.write(events.data(), events.size());
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::string unsent;
    bool closed = false;
};

PageServer::PageServer(const std::filesystem::path& pageDirectory, Handlers handlers)
    : handlers(std::move(handlers)), root('/' + makeToken() + '/') {
    loadAssets(pageDirectory);
    addRoutes();

    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server.set_socket_options([](socket_t) {});  // by default, other processes may share the port
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(1);  // stopping waits for idle connections
    server.set_default_headers({{"Cache-Control", "no-store"},
                                {"Content-Security-Policy", kContentSecurityPolicy},
                                {"Referrer-Policy", "no-referrer"}});

    port = server.bind_to_any_port(kHost);
    if (port < 0) {
        throw std::runtime_error(std::string("cannot listen on ") + kHost);
    }
    listener = std::thread([this] { server.listen_after_bind(); });
    // A server that is not running yet would miss the destructor's `stop`.
    while (!server.is_running()) {
        std::this_thread::yield();
    }
}

PageServer::~PageServer() {
    server.stop();
    replaceStream(nullptr);
    listener.join();
}

std::string PageServer::getAddress() const {
    return std::string("http://") + kHost + ':' + std::to_string(port) + root;
}

void PageServer::loadAssets(const std::filesystem::path& directory) {
    for (const std::filesystem::path& file : std::filesystem::recursive_directory_iterator(directory)) {
        for (const auto& [extension, type] : kContentTypes) {
            if (file.extension() == extension) {
                assets[root + file.lexically_relative(directory).generic_string()] = {
                    type, readFile(file, kMaxAssetBytes)};
            }
        }
    }
    assets[root] = assets.at(root + "index.html");
}

void PageServer::addRoutes() {
    using httplib::Request;
    using httplib::Response;
    using Routing = httplib::Server::HandlerResponse;

    // The server's own routes are patterns for std::regex, which this project does without. So every
    // request is answered here, before routing, except for the one that needs its body read first.
    server.set_pre_routing_handler([this](const Request& request, Response& response) {
        if (!request.path.starts_with(root)) {
            response.status = 403;
        } else if (request.method == "POST" && request.path == root + "request") {
            return Routing::Unhandled;
        } else if (request.method != "GET") {
            response.status = 405;
        } else if (request.path == root + "calls") {
            serveScripts(response);
        } else {
            serveAsset(request, response);
        }
        return Routing::Handled;
    });
    // A pattern without special characters, which matches only itself.
    server.Post(root + "request", [this](const Request& request, Response& response) {
        handlers.onRequest(request.body);
        response.status = 204;
    });
}

void PageServer::serveAsset(const httplib::Request& request, httplib::Response& response) const {
    const auto found = assets.find(request.path);
    if (found == assets.end()) {
        response.status = 404;
        return;
    }
    response.set_content(found->second.content, found->second.type);
}

void PageServer::serveScripts(httplib::Response& response) {
    const auto opened = std::make_shared<ScriptStream>();
    replaceStream(opened);
    handlers.onPageOpened([opened](const std::string& script) { opened->send(script); });
    response.set_chunked_content_provider(
        "text/event-stream", [opened](std::size_t, httplib::DataSink& sink) { return opened->writeTo(sink); },
        [opened](bool) { opened->close(); });
}

void PageServer::replaceStream(std::shared_ptr<ScriptStream> next) {
    const std::lock_guard lock(streamMutex);
    if (stream) {
        stream->close();
    }
    stream = std::move(next);
}

}  // namespace Chat
