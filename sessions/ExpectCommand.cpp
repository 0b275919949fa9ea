/*
 * Compares an option's stored value with the one a line expects and fails when they differ,
 * without touching any control.
 */
#include "sessions/Commands.h"

#include <optional>

#include "host/PrintPanel.h"
#include "sessions/OptionWarnings.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playExpect(SessionContext& session, const ScriptLine& line) {
    const std::string& keyword = line.args[0];
    std::optional<std::string> value = session.panel().store().value(keyword);
    std::optional<std::string> wanted;
    if (line.args.size() == 2) {
        wanted = line.args[1];
    }
    // A misspelt keyword has no value either: "expect Colormode" must not pass for that.
    if (!isKnownOption(session.panel(), keyword)) {
        session.fail("unknown keyword " + quoted(keyword) +
                     ": no control of the panel shows it and it has no value");
    }
    // Two empty optionals are equal, so "expect K" passes when K has no value. A value of "" is
    // still a value: it matches expect K "" but not "expect K".
    if (value != wanted) {
        session.fail(keyword + " is " + (value ? quoted(*value) : "without a value") + ", not " +
                     (wanted ? quoted(*wanted) : "without a value"));
    }
}

}  // namespace host
