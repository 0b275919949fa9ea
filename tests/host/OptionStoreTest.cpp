/*
 * Tests the store of print options: values by key, the observers told of changes, and the
 * property-list file that the options are saved to and read from. Observers are registered by
 * pointer and hear of changes and of the store's end, so a recorder must either outlive the store
 * or be removed first. The file tests hold to one rule throughout: a save replaces the target
 * completely or reports an error and leaves what was there, and an empty error text means success.
 */
#include "host/OptionStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <utility>

#include "host/PrinterDescription.h"

#include "tests/support/TempDir.h"

namespace {

using host::OptionStore;
using host_test::plist;
using host_test::TempDir;

// Notes the key before it calls onChange, so a test can act on the store in the middle of a round
// of notifications and still find the call recorded.
struct Recorder : OptionStore::Observer {
    std::vector<std::string> keys;
    int closed = 0;
    std::function<void(const std::string&)> onChange;
    void optionDidChange(const std::string& key) override {
        keys.push_back(key);
        if (onChange) onChange(key);
    }
    void optionStoreWillClose() override { ++closed; }
};

// A missing value and an empty one are different states, so going from one to the other is a
// change. Of the five calls that set or remove, three change something: missing to empty, empty to
// Gray, and Gray to missing. Having been added twice, the recorder would hear six if registration
// were not limited to once.
TEST(OptionStore, MissingIsNotEmptyAndObserversHearOnlyChanges) {
    OptionStore store;
    Recorder r;
    store.addObserver(&r);
    store.addObserver(&r);  // once only
    EXPECT_EQ(store.value("ColorMode"), std::nullopt);
    store.setValue("ColorMode", "");
    EXPECT_EQ(store.value("ColorMode"), std::optional<std::string>(""));
    store.setValue("ColorMode", "");  // no change, not told
    store.setValue("ColorMode", "Gray");
    store.removeValue("ColorMode");
    store.removeValue("ColorMode");  // already missing, not told
    EXPECT_EQ(r.keys, (std::vector<std::string>{"ColorMode", "ColorMode", "ColorMode"}));
    EXPECT_FALSE(store.hasValue("ColorMode"));
    // The recorder is declared after the store and so is destroyed before it. Left registered, it
    // would be a dangling pointer when the store announces its close.
    store.removeObserver(&r);
}

TEST(OptionStore, ObserverRemovedWhileTellingIsNotToldAndCloseIsAnnounced) {
    // Declared outside the inner block so that they outlive the store, and the announcement made
    // at its end can be counted.
    Recorder first, second;
    {
        OptionStore store;
        store.addObserver(&first);
        store.addObserver(&second);
        // Runs while the store is telling its observers of A = 1, before second has had its turn.
        // The second change runs it again, so removing an observer that is already gone must do no
        // harm.
        first.onChange = [&](const std::string&) { store.removeObserver(&second); };
        store.setValue("A", "1");
        EXPECT_EQ(first.keys.size(), 1u);
        EXPECT_TRUE(second.keys.empty());
        store.setValue("A", "2");
        EXPECT_EQ(first.keys.size(), 2u);
    }
    EXPECT_EQ(first.closed, 1);
    EXPECT_EQ(second.closed, 0);
}

TEST(OptionStore, SavedOptionsReadBack) {
    TempDir dir;
    OptionStore store;
    store.setValue("ColorMode", "Gray");
    // Holds the characters = : , and ; which must come back unchanged, and the empty value below
    // must come back as a key that is present and not as a missing one.
    store.setValue("TwoColorPressSimulationSpotSpotName", "DIC 1=CMYK:0,100,0,0;");
    store.setValue("Empty", "");
    std::string path = dir.file("options.plist");
    ASSERT_EQ(store.saveToFile(path), "");
    OptionStore::ReadResult read = OptionStore::readFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.values, store.values());
}

// A bad file gives no values at all, so a caller never works with half a set. A number is an error
// and is not turned into a string.
TEST(OptionStore, BadOptionFilesAreNamedErrors) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"damaged.plist", "<plist><dict><key>A</key>", "not a property list"},
        {"array.plist", plist("<array/>"), "must hold a dictionary"},
        {"number.plist", plist("<dict><key>Copies</key><integer>2</integer></dict>"),
         "\"Copies\" is not a string"},
    };
    for (const Case& c : cases) {
        std::string path = dir.write(c.name, c.text);
        OptionStore::ReadResult read = OptionStore::readFile(path);
        EXPECT_FALSE(read.ok()) << c.name;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        EXPECT_TRUE(read.values.empty());
    }
    OptionStore::ReadResult missing = OptionStore::readFile(dir.file("none.plist"));
    EXPECT_NE(missing.error.find("cannot read"), std::string::npos) << missing.error;
}

// A file that cannot be read says what the system said, for options and printers alike.
TEST(OptionStore, UnreadableOptionAndPrinterFilesSayWhy) {
    TempDir dir;
    const std::string folder = dir.file("folder.plist");
    const std::string fifo = dir.file("fifo.plist");
    std::filesystem::create_directory(folder);
    // Opening a FIFO for reading normally waits until a writer comes, so a reader that simply
    // opened the path would hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [path, says] :
         {std::pair{folder, "(is a folder)"}, std::pair{fifo, "(is not a regular file)"}}) {
        const std::string options = OptionStore::readFile(path).error;
        EXPECT_EQ(options, path + ": cannot read the options file " + says);
        const std::string printer = host::PrinterDescription::readFile(path).error;
        EXPECT_EQ(printer, path + ": cannot read the printer description " + says);
    }
}

TEST(OptionStore, FailedSaveLeavesTheOldFile) {
    TempDir dir;
    OptionStore store;
    store.setValue("A", "1");
    // Missing folders on the way to the file are not created by a save; they are an error.
    EXPECT_NE(store.saveToFile(dir.file("no/such/folder/options.plist")), "");

    // A target that cannot be replaced (a folder in its place) keeps what it holds.
    std::string target = dir.file("taken");
    std::string inside = dir.write("taken/keep.txt", "old");
    EXPECT_NE(store.saveToFile(target), "");
    EXPECT_EQ(host_test::readText(inside), "old");
}

// A value that a property list cannot carry is refused, with the reason, and the old file kept.
TEST(OptionStore, AValueWithoutAFormInTheFileIsRefused) {
    TempDir dir;
    const std::string path = dir.write("options.plist", "old");
    OptionStore store;
    // The bell is the control character 7, which XML text cannot hold. The message shows it in
    // escaped form as \x07, so the error itself stays printable.
    store.setValue("Name", "bell\a");
    EXPECT_EQ(store.saveToFile(path),
              path +
                  ": the options could not be saved (the string \"bell\\x07\" holds a "
                  "character that a property list cannot carry)");
    EXPECT_EQ(host_test::readText(path), "old");
}

// Keeps the nine permission bits and drops the file type. stat follows links, so for a link this
// gives the mode of its target. If stat fails, the test is marked as failed and 0 comes back from
// the zeroed struct.
mode_t permissions(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(OptionStore, SavesOnlyOverRegularFilesAndThroughLinks) {
    TempDir dir;
    OptionStore store;
    store.setValue("A", "1");

    // A FIFO stays a FIFO (and nothing hangs on it).
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error = store.saveToFile(fifo);
    EXPECT_NE(error.find("fifo: the options could not be saved (it is a FIFO"), std::string::npos)
        << error;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A link to a FIFO is refused the same way.
    const std::string toFifo = dir.file("to-fifo");
    // The target is a bare name, which is resolved from the folder the link stands in.
    std::filesystem::create_symlink("fifo", toFifo);
    EXPECT_NE(store.saveToFile(toFifo).find("it is a FIFO"), std::string::npos);

    // A relative link, through a second link, in another folder: the target is replaced beside
    // itself, both links stay links.
    const std::string target = dir.write("real/options.plist", "old");
    std::filesystem::create_directory(dir.file("links"));
    // Each link is resolved from its own folder: second leads to links/first, and that leads
    // through ../real to the target. Resolving against the working directory would miss the file.
    std::filesystem::create_symlink("../real/options.plist", dir.file("links/first"));
    std::filesystem::create_symlink("first", dir.file("links/second"));
    ASSERT_EQ(store.saveToFile(dir.file("links/second")), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("links/second")));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("links/first")));
    EXPECT_EQ(OptionStore::readFile(target).values,
              (std::map<std::string, std::string>{{"A", "1"}}));
    // Nothing left beside the target or the links.
    int entries = 0;
    // Adds 1 for each name that starts with a dot, so a hidden temporary file left in any of the
    // folders would show.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
        entries += e.path().filename().string()[0] == '.';
    }
    EXPECT_EQ(entries, 0);

    // A link that goes round in circles.
    std::filesystem::create_symlink("loop-b", dir.file("loop-a"));
    // A link may be made before its target exists, which is what lets the two point at each other.
    // The text looked for is the system's own for this error.
    std::filesystem::create_symlink("loop-a", dir.file("loop-b"));
    EXPECT_NE(store.saveToFile(dir.file("loop-a")).find("Too many levels of symbolic links"),
              std::string::npos);
}

// Replacing a file by a new one would by itself give it a new mode, so the old file's mode has to
// be carried over. A file that did not exist takes the usual default cut down by the umask.
TEST(OptionStore, SaveKeepsTheModeOrTakesTheUmasks) {
    TempDir dir;
    OptionStore store;
    store.setValue("A", "1");
    const std::string secret = dir.write("secret.plist", "old");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(store.saveToFile(secret), "");
    EXPECT_EQ(permissions(secret), 0600u);
    // Shows that the file was really written again; an untouched old file would have the right
    // mode too.
    EXPECT_EQ(OptionStore::readFile(secret).values.count("A"), 1u);

    // The umask belongs to the whole process, so it is put back before the first ASSERT, which
    // would leave the function on failure. With 027 a new file gets 0666 without those bits, which
    // is 0640.
    const mode_t before = ::umask(027);
    const std::string fresh = dir.file("fresh.plist");
    const std::string error = store.saveToFile(fresh);
    ::umask(before);
    ASSERT_EQ(error, "");
    EXPECT_EQ(permissions(fresh), 0640u);
}

}  // namespace
