#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// One line of a session script, split into its words (sessions/README.md).
struct ScriptLine {
    int number = 0;
    std::string text;
    std::string command;
    std::vector<std::string> args;
};

// A line that cannot be read or done; the message names the line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message);
    int line() const { return _line; }
    const std::string& message() const { return _message; }

  private:
    int _line;
    std::string _message;
};

// Reads a whole script; a line that is not a known command with the right words throws
// ScriptError before anything has been done. A UTF-8 byte order mark at the start is skipped:
// editors on some systems write one.
std::vector<ScriptLine> parseScript(const std::string& text);

}  // namespace host
