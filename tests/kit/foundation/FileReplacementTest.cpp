#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/foundation/FileReplacement.h"
#include "kit/foundation/PropertyList.h"
#include "tests/kit/foundation/TempDir.h"

namespace kit {
namespace {

mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether the property list at `path` holds {k: v}.
bool holdsTheValue(const std::string& path) {
    auto back = dictionaryWithContentsOfFile(path);
    return back && back->count("k") == 1 && back->at("k").string() != nullptr &&
           *back->at("k").string() == "v";
}

// Both ways of writing a property list save as a person's files need: the old file's
// permissions stay, a link is written through and stays a link, and only a regular file is
// written over.
TEST(FileReplacement, PropertyListWritesKeepModeFollowLinksAndRefuseOtherFiles) {
    const PropertyList value(NSDictionary{{"k", PropertyList("v")}});
    for (const bool atomically : {true, false}) {
        SCOPED_TRACE(atomically ? "atomically" : "in place");
        TempDir dir;

        dir.write("secret.plist", "old");
        ASSERT_EQ(::chmod(dir.path("secret.plist").c_str(), 0600), 0);
        ASSERT_TRUE(writePropertyListToFile(value, dir.path("secret.plist"), atomically));
        EXPECT_TRUE(holdsTheValue(dir.path("secret.plist")));
        EXPECT_EQ(modeOf(dir.path("secret.plist")) & 0777, 0600u);

        dir.write("real/target.plist", "old");
        ASSERT_EQ(::symlink("real/target.plist", dir.path("link.plist").c_str()), 0);
        ASSERT_TRUE(writePropertyListToFile(value, dir.path("link.plist"), atomically));
        EXPECT_TRUE(S_ISLNK(modeOf(dir.path("link.plist"))));
        EXPECT_TRUE(holdsTheValue(dir.path("real/target.plist")));

        // A new file gets what the umask leaves of read and write for everyone.
        const mode_t mask = ::umask(027);
        const bool wrote = writePropertyListToFile(value, dir.path("new.plist"), atomically);
        ::umask(mask);
        ASSERT_TRUE(wrote);
        EXPECT_EQ(modeOf(dir.path("new.plist")) & 0777, 0640u);

        // A FIFO (no reader: a blocking open would hang here) and a folder are refused.
        ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
        EXPECT_FALSE(writePropertyListToFile(value, dir.path("fifo"), atomically));
        EXPECT_TRUE(S_ISFIFO(modeOf(dir.path("fifo"))));
        dir.write("folder/inside", "x");
        EXPECT_FALSE(writePropertyListToFile(value, dir.path("folder"), atomically));
        EXPECT_EQ(errno, EISDIR);
        EXPECT_EQ(contentsOf(dir.path("folder/inside")), "x");
    }
}

TEST(FileReplacement, NamesWhatIsWrongAndLeavesNothingBehind) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(replaceFileContents(dir.path("fifo"), "x"),
              "it is a FIFO; only a regular file is saved over");
    ASSERT_EQ(::symlink("loop-b", dir.path("loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", dir.path("loop-b").c_str()), 0);
    EXPECT_EQ(replaceFileContents(dir.path("loop-a"), "x"), std::strerror(ELOOP));
    EXPECT_EQ(replaceFileContents(dir.path("no/such/folder/file"), "x"), std::strerror(ENOENT));
    // A dangling link makes its target.
    ASSERT_EQ(::symlink("made", dir.path("dangling").c_str()), 0);
    EXPECT_EQ(replaceFileContents(dir.path("dangling"), "bytes"), "");
    EXPECT_EQ(contentsOf(dir.path("made")), "bytes");
    // Only what was named is in the folder: no temporary file stays.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path("")))
        ++entries;
    EXPECT_EQ(entries, 5u);
}

// Runs `body` in a child process as a user of no rights (nobody's ids when the tests run as
// root, as they do on the build machines; the user's own otherwise) and gives back what it
// wrote to its pipe: the cases that went wrong, one a line.
template <class Body>
std::string asUnprivilegedUser(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string problems;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            problems = "cannot become nobody\n";
        } else {
            problems = body();
        }
        const ssize_t n = ::write(fds[1], problems.data(), problems.size());
        ::_exit(n == static_cast<ssize_t>(problems.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, buffer + n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "the child failed\n";
    return out;
}

// A file the user could not write in place is not replaced, though the folder lets the user
// rename over it: the user's own read-only file, and root's file that the user may only read
// (which would otherwise come to belong to the user). A file the user may write still is.
TEST(FileReplacement, RefusesFilesTheUserMayNotWrite) {
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path("").c_str(), 0777), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        dir.write("roots.plist", "root's");
        ASSERT_EQ(::chmod(dir.path("roots.plist").c_str(), 0644), 0);
    }
    const std::string problems = asUnprivilegedUser([&] {
        std::string out;
        auto expectRefused = [&](const std::string& name, const std::string& old) {
            const std::string why = replaceFileContents(dir.path(name), "new");
            if (why != std::strerror(EACCES)) out += name + ": answered \"" + why + "\"\n";
            if (contentsOf(dir.path(name)) != old) out += name + ": replaced\n";
        };
        { std::ofstream(dir.path("mine.plist")) << "mine"; }
        ::chmod(dir.path("mine.plist").c_str(), 0444);
        expectRefused("mine.plist", "mine");
        if (root) {
            expectRefused("roots.plist", "root's");
            // Through a link of the user's own, too: the file it leads to decides.
            ::symlink("roots.plist", dir.path("link.plist").c_str());
            expectRefused("link.plist", "root's");
        }
        ::chmod(dir.path("mine.plist").c_str(), 0644);
        if (replaceFileContents(dir.path("mine.plist"), "new") != "" ||
            contentsOf(dir.path("mine.plist")) != "new") {
            out += "mine.plist: not saved once writable\n";
        }
        return out;
    });
    EXPECT_EQ(problems, "");
    if (root) {
        struct stat info {};
        ASSERT_EQ(::stat(dir.path("roots.plist").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u);
    }
    // No temporary file stays.
    for (const auto& e : std::filesystem::directory_iterator(dir.path(""))) {
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    }
}

}  // namespace
}  // namespace kit
