#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace VaskelUnified::Testing {

/// A new, empty directory that goes with the object.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory();

    const std::filesystem::path& path() const { return directory; }

    /// Writes a file into the directory and returns its path.
    std::string write(const std::string& name, std::string_view content) const;

private:
    std::filesystem::path directory;
};

}  // namespace VaskelUnified::Testing
