/*
 * Gives a test a folder of its own: the guard object makes it, hands out paths below it and
 * deletes it at the end of its scope, while the free functions read a file back and wrap plist
 * text.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace host_test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "host-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        // On success mkdtemp has replaced the X characters in place, so the pattern now holds the
        // real name.
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor, which would end the program.
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return _path.string(); }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::path p = _path / name;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream is closed at the end of this statement, before the caller gets the
        // path.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

  private:
    std::filesystem::path _path;
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

}  // namespace host_test
