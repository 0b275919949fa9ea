/*
 * Compares one stored print option with what a script line expects, and fails the session when
 * they differ.
 */
#include "host/script/Commands.h"

#include <optional>

#include "host/PrintPanel.h"
#include "host/ScriptSession.h"
#include "host/script/ViewFinding.h"

namespace host {

void playExpect(ScriptSession& session, const ScriptLine& line) {
    const std::string& keyword = line.args[0];
    std::optional<std::string> value = session.panel().store().value(keyword);
    std::optional<std::string> wanted;
    if (line.args.size() == 2) {
        wanted = line.args[1];
    }
    // Two empty optionals are equal, so a line with just the keyword expects no value.
    if (value != wanted) {
        session.fail(keyword + " is " + (value ? quoted(*value) : "without a value") + ", not " +
             (wanted ? quoted(*wanted) : "without a value"));
    }
}

}  // namespace host
