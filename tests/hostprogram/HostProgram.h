#pragma once

#include <sys/wait.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace host_e2e {

// One run of the built host program: its exit status and both output streams.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder for one test's files, removed afterwards.
class Workspace {
  public:
    Workspace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "host-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed";
        }
        _dir = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string path(const std::string& name) const { return (_dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // Runs colorpane-host with the arguments (each quoted for the shell) and environment
    // settings ("LANGUAGE=de"), from this folder. `output` is the shell's redirection of
    // standard output (">/dev/full", ">&-"); by default it is kept in `out`. `input`, when
    // given, is handed to the program through a pipe on standard input.
    ProgramRun run(const std::vector<std::string>& args, const std::string& environment = "",
                   const std::string& output = "", const std::string& input = "") const {
        std::string command = "cd '" + _dir.string() + "' && env " + environment + " '" +
                              std::string(COLORPANE_BIN_DIR) + "/colorpane-host'";
        // The same sessions once more through the print panel's window, as a person's input:
        // they must end exactly as they do headless.
        std::vector<std::string> words = args;
        bool session = std::any_of(args.begin(), args.end(), [](const std::string& a) {
            return a == "--script" || a.rfind("--script=", 0) == 0;
        });
        if (session && std::getenv("COLORPANE_E2E_WINDOW") != nullptr) {
            words.insert(words.begin(), "--window");
        }
        for (const std::string& a : words) {
            std::string quoted;
            for (char c : a) {
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            }
            command += " '" + quoted + "'";
        }
        command += (output.empty() ? " >'" + path("stdout") + "'" : " " + output) + " 2>'" +
                   path("stderr") + "'";
        std::filesystem::remove(path("stdout"));
        if (!input.empty()) {
            command = "cat '" + write("stdin", input) + "' | (" + command + ")";
        }
        ProgramRun r;
        int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(path("stdout"));
        r.err = slurp(path("stderr"));
        return r;
    }

  private:
    std::filesystem::path _dir;
};

// The KEY=VALUE lines of a run, as a map.
inline std::map<std::string, std::string> options(const std::string& out) {
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            values[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    return values;
}

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace host_e2e
