/*
 * Makes a scratch folder that lives as long as the object, with one root path behind both the path
 * building and the writing; copying is off, so one object alone removes it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "kit-test-XXXXXX").string();
        // mkdtemp fills in the X's inside templ itself; on failure the root stays empty and the
        // destructor removes nothing.
        _root = mkdtemp(templ.data()) ? templ : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!_root.empty()) std::filesystem::remove_all(_root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path(const std::string& rel) const {
        return rel.empty() ? _root : _root + "/" + rel;
    }

    void write(const std::string& rel, const std::string& bytes) const {
        const std::filesystem::path p = path(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }

  private:
    std::string _root;
};
