/*
 * Makes a uniquely named directory and deletes it with its content when the object goes.
 */
#include "support/TemporaryDirectory.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace VaskelUnified::Testing {

TemporaryDirectory::TemporaryDirectory() {
    std::string name = std::filesystem::temp_directory_path() / "halvane-test-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot create " + name);
    }
    directory = name;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The error code takes up a failed removal, which would otherwise throw out of the destructor.
    std::filesystem::remove_all(directory, ignored);
}

std::string TemporaryDirectory::write(const std::string& name, std::string_view content) const {
    const std::filesystem::path file = directory / name;
    // The temporary stream closes at the semicolon, so the content is written before the path is
    // returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

}  // namespace VaskelUnified::Testing
