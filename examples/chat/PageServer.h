#pragma once

#include <httplib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Chat {

/// Stands in for an embedded browser: serves the page to a real one, carries scripts to it as
/// server-sent events and takes its requests by POST.
///
/// It listens on 127.0.0.1 and answers only below a path that holds a random token. One page is
/// connected at a time; opening another ends the first.
class PageServer {
public:
    /// Runs a script in the page that it was handed out for. Any thread may call it, at any time.
    using ScriptRunner = std::function<void(const std::string& script)>;

    /// Both are called on the server's threads.
    struct Handlers {
        std::function<void(ScriptRunner)> onPageOpened;
        std::function<void(std::string request)> onRequest;
    };

    /// Starts serving the files that `pageDirectory` holds now. Throws when it cannot listen.
    PageServer(const std::filesystem::path& pageDirectory, Handlers handlers);
    ~PageServer();

    std::string getAddress() const;

private:
    class ScriptStream;

    struct Asset {
        std::string type;
        std::string content;
    };

    void loadAssets(const std::filesystem::path& directory);
    void addRoutes();
    void serveAsset(const httplib::Request& request, httplib::Response& response) const;
    void serveScripts(httplib::Response& response);
    void replaceStream(std::shared_ptr<ScriptStream> next);

    const Handlers handlers;
    const std::string root;               ///< "/<token>/"
    std::map<std::string, Asset> assets;  ///< by request path, so that no request reaches the disk

    std::mutex streamMutex;
    std::shared_ptr<ScriptStream> stream;

    httplib::Server server;
    int port = 0;
    std::thread listener;
};

}  // namespace Chat
