// A PPD is read and written as every other file of the host: only a regular file, never
// blocking on a FIFO, a written file keeping its permissions and its links.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kGoodPpd =
    "*PPD-Adobe: \"4.3\"\n*OpenUI *A/A: PickOne\n*DefaultA: X\n*A X/X: \"\"\n*CloseUI: *A\n";

TEST(PpdFiles, OnlyARegularFileIsReadOrWrittenOver) {
    host_test::TempDir dir;
    const std::string fifo = dir.file("fifo.ppd");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No writer: a blocking open would hang here.
    const host::PpdReadResult read = host::readPpdFile(fifo);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error, fifo + ": is not a regular file");
    EXPECT_EQ(host::readPpdFile(dir.path()).error, dir.path() + ": is a folder");

    const std::string error = host::writePpdFile(fifo, kGoodPpd);
    EXPECT_NE(error.find(fifo + ": the PPD file could not be written (it is a FIFO"),
              std::string::npos)
        << error;
    struct stat info {};
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO stays";
}

TEST(PpdFiles, AWrittenFileKeepsItsModeAndItsLinks) {
    host_test::TempDir dir;
    const std::string target = dir.write("real/press.ppd", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::string link = dir.file("press.ppd");
    ASSERT_EQ(::symlink("real/press.ppd", link.c_str()), 0);
    ASSERT_EQ(host::writePpdFile(link, kGoodPpd), "");
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kGoodPpd);
    EXPECT_TRUE(host::readPpdFile(link).ok()) << host::readPpdFile(link).error;
}

}  // namespace
