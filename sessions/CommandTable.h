#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sessions/ScriptReader.h"

namespace host {

class SessionContext;

// One command of the session scripts: how many words it takes, how it is written, what it does
// in a few words (the host program's --help lists them), and the function that plays it.
struct ScriptCommand {
    const char* name;
    std::size_t least;
    std::size_t most;
    const char* usage;
    const char* summary;
    void (*play)(SessionContext& session, const ScriptLine& line);
    // Checks the words when the script is read; answers what is wrong, empty when nothing is.
    std::string (*check)(const ScriptLine& line) = nullptr;
};

// Every command, in the order the README and --help list them.
const std::vector<ScriptCommand>& scriptCommands();
// Nothing for a name that is not a command (names are case-sensitive).
const ScriptCommand* findScriptCommand(const std::string& name);
// The commands as "usage  summary" lines, indented by `indent` spaces.
std::string scriptCommandSummary(int indent);

}  // namespace host
