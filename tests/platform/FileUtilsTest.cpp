/*
 * Checks the file helpers against real files: making and removing directories, bounded reads,
 * replacement, and lookups by exact name. Tests that need files work in a TemporaryDirectory of
 * their own, except the first, which works below the application's cache directory and so needs
 * XDG_CACHE_HOME set before it runs. Refusals are expected as false or std::nullopt, and a refused
 * call is often followed by a look at the files it had to leave alone.
 */
#include <coreutils/FileUtils.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/TemporaryDirectory.h"

namespace OstrimCoreUtils::FileUtils {
namespace {

using VaskelUnified::Testing::TemporaryDirectory;

TEST(FileUtils, CreatesADirectoryBelowAMissingApplicationDirectory) {
    const std::string base = getLocalAppBaseDirectory();
    ASSERT_EQ(base, std::string(std::getenv("XDG_CACHE_HOME")) + "/halvane");
    const std::string directory = base + FileSeparator() + "größe";

    // The second call finds the directory already there and must still report success.
    EXPECT_TRUE(createDirectory(directory));
    EXPECT_TRUE(createDirectory(directory));
    EXPECT_TRUE(isDirectory(directory));
    EXPECT_FALSE(fileExists(directory));
}

TEST(FileUtils, AFileIsNoDirectory) {
    const TemporaryDirectory directory;
    const std::string file = directory.write("file", "x");

    EXPECT_FALSE(createDirectory(file));
    EXPECT_FALSE(removeDirectory(file));
    EXPECT_TRUE(fileExists(file));
    // A C call would stop at the null character and find the existing file, so the whole string
    // has to be refused.
    EXPECT_FALSE(fileExists(file + '\0' + ".png"));
}

TEST(FileUtils, RemovingADirectoryFollowsNoLink) {
    const TemporaryDirectory outside;
    const std::string precious = outside.write("precious", "x");
    const TemporaryDirectory cache;
    // Two links to the same outside directory: one is removed by its own name, the other is met
    // while its parent is being removed.
    std::filesystem::create_directory_symlink(outside.path(), cache.path() / "first");
    std::filesystem::create_directory_symlink(outside.path(), cache.path() / "second");

    EXPECT_FALSE(removeDirectory(""));
    // With "/." the path means the directory behind the link, so it is refused; with a bare
    // trailing slash the call succeeds, and the target's content must survive that too.
    EXPECT_FALSE(removeDirectory(cache.path().string() + "/first/."));
    EXPECT_TRUE(removeDirectory(cache.path().string() + "/first/"));
    EXPECT_TRUE(removeDirectory(cache.path().string()));
    EXPECT_FALSE(isDirectory(cache.path().string()));
    EXPECT_TRUE(fileExists(precious));
}

// Only what the name itself holds is read: never what a link names, nor a pipe, which would wait for a
// writer, nor a directory, nor more than the bound.
TEST(FileUtils, APlainFileIsReadOnlyAsItIsNamedAndWithinItsBound) {
    const TemporaryDirectory directory;
    // The length is given because a conversion from the plain literal would stop at the null
    // character and write 5 bytes, not 6.
    const std::string file = directory.write("entry", std::string("whole\0", 6));
    std::filesystem::create_symlink(file, directory.path() / "link");
    ASSERT_EQ(mkfifo((directory.path() / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::uintmax_t maxLength;
        std::optional<std::string> read;
    };
    // The bound is inclusive: 6 bytes are read with a bound of 6 and refused with 5. An empty file
    // fits a bound of 0 and gives an empty string, which differs from the nullopt of a refusal.
    const Case cases[] = {
        {file, 6, std::string("whole\0", 6)},
        {file, 5, std::nullopt},
        {directory.write("empty", ""), 0, ""},
        {(directory.path() / "link").string(), 100, std::nullopt},
        {(directory.path() / "pipe").string(), 100, std::nullopt},
        {directory.path().string(), 100, std::nullopt},
        {(directory.path() / "missing").string(), 100, std::nullopt},
        {file + '\0' + "x", 100, std::nullopt},
    };
    for (const auto& [path, maxLength, read] : cases) {
        EXPECT_EQ(readPlainFile(path, maxLength), read) << path << " " << maxLength;
    }
}

TEST(FileUtils, AReplacedFileHoldsAllOfTheNewContentAndNoDraftIsLeftBehind) {
    const TemporaryDirectory directory;
    const std::string file = (directory.path() / "entry").string();
    EXPECT_TRUE(replaceFile(file, "first content"));
    // Opened before the second replacement but read after it. It still gives the old text, so the
    // new content must not be written into the file that is already open.
    std::ifstream reader(file);
    EXPECT_TRUE(replaceFile(file, std::string("second\0", 7)));
    EXPECT_EQ(std::string(std::istreambuf_iterator(reader), {}), "first content") << "opened before";
    EXPECT_EQ(fileSize(file), 7);

    const std::filesystem::path taken = directory.path() / "taken";
    std::filesystem::create_directory(taken);
    EXPECT_FALSE(replaceFile(taken.string(), "x"));
    EXPECT_FALSE(replaceFile((directory.path() / "missing" / "entry").string(), "x"));
    EXPECT_FALSE(replaceFile("", "x"));
    EXPECT_FALSE(replaceFile(file + '\0' + "x", "x"));
    EXPECT_EQ(fileSize(taken.string()), std::nullopt);
    EXPECT_EQ(fileSize(file + "x"), std::nullopt);

    // Both the successful and the refused calls above could have left a draft in this directory,
    // so its whole listing is compared. It is sorted first because directory_iterator promises no
    // order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"entry", "taken"}));
    EXPECT_EQ(fileSize(file), 7);
}

TEST(FileUtils, AFileIsThereAsSpelledOnlyUnderItsOwnName) {
    const TemporaryDirectory directory;
    const std::string file = directory.write("Entry~1", "x");
    EXPECT_TRUE(fileExistsAsSpelled(file));
    // Variants that some file systems or search calls would match to the same entry: other case,
    // wildcards, a trailing dot. The empty name leaves just the directory's path with a separator
    // at its end.
    for (const char* other : {"entry~1", "ENTRY~1", "Entry*", "Entry?1", "Entry~1.", ""}) {
        EXPECT_FALSE(fileExistsAsSpelled((directory.path() / other).string())) << other;
    }
    EXPECT_FALSE(fileExistsAsSpelled(directory.path().string()));
}

TEST(FileUtils, TheExtensionBelongsToTheLastName) {
    EXPECT_EQ(getFileExtension("a.tar.GZ"), "GZ");
    // The backslash counts as a separator too; otherwise the dot in "v1.2" would make "2\readme"
    // the extension.
    EXPECT_EQ(getFileExtension("v1.2\\readme"), "");
    EXPECT_EQ(getFileExtension("readme"), "");
}

}  // namespace
}  // namespace OstrimCoreUtils::FileUtils
