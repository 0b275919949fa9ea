/*
 * Checks parseScript, which turns the text of a session into lines that each hold a number, a
 * command and arguments. The first test feeds it text it accepts; the second feeds it one bad line
 * per case and catches the ScriptError, which must carry the line's number and a reason.
 */
#include "sessions/PanelSession.h"

#include <gtest/gtest.h>

namespace {

using host::parseScript;
using host::ScriptError;

TEST(ScriptReader, WordsQuotesCommentsAndLineNumbers) {
    auto lines = parseScript(
        "# a session\n\n  set ColorMode Gray  \r\ntype @field \"a \\\"b\\\" \\\\ c\"\n"
        "select \"\"\nstep @s down");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "set");
    EXPECT_EQ(lines[0].args, (std::vector<std::string>{"ColorMode", "Gray"}));
    EXPECT_EQ(lines[1].args, (std::vector<std::string>{"@field", "a \"b\" \\ c"}));
    EXPECT_EQ(lines[2].args, std::vector<std::string>{""});
    EXPECT_EQ(lines[3].number, 6);
    EXPECT_TRUE(parseScript("").empty());
    // A byte order mark before the first line is no part of it; anywhere else it is a word.
    auto marked = parseScript("\xEF\xBB\xBFshow\n");
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].command, "show");
    EXPECT_THROW(parseScript("show\n\xEF\xBB\xBFshow\n"), ScriptError);
    EXPECT_TRUE(parseScript("\n\n# only a note\n").empty());
}

TEST(ScriptReader, BadLinesNameTheirNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    } cases[] = {
        {"show\n\nset A\n", 3, "wrong number of words"},
        {"ok now\n", 1, "wrong number of words; write: ok"},
        {"step @s sideways\n", 1, "a stepper goes up or down"},
        {"type @f ab\"c\n", 1, "a quote inside a word"},
        {"type @f \"ab\"c\n", 1, "a quoted text must end its word"},
        {"Set A B\n", 1, "unknown command \"Set\""},
    };
    for (const Case& c : cases) {
        try {
            parseScript(c.text);
            ADD_FAILURE() << c.text;
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(e.message().find(c.says), std::string::npos) << e.message();
            // Searching backwards from position 0 can only match at the very start, so the text
            // must begin with the line's number.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u);
        }
    }
}

}  // namespace
