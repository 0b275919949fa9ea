/*
 * Turns the text of a script into checked lines, ready to play. Each line is trimmed, split into
 * words and held against the command table, and the first mistake throws a ScriptError with its
 * line number. Since the whole text is read before the lines are returned, a misspelt command near
 * the end is found before anything has been played.
 */
#include "sessions/ScriptReader.h"

#include "kit/foundation/NSString.h"
#include "sessions/CommandTable.h"
#include "sessions/ViewFinding.h"

namespace host {

namespace {

// The carriage return counts as blank, so files with Windows line ends read the same.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Words split at white space; "..." keeps spaces, with \" and \\ inside.
std::vector<std::string> words(const std::string& text, int number) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                // A backslash escapes only a quote or another backslash; before other characters
                // it stays, so "a\b" keeps its three characters.
                if (d == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                throw ScriptError(number, "a quoted text is not closed");
            }
            // Refuses text glued to a closing quote, such as "a"b, rather than guess whether one
            // word or two are meant.
            if (i < text.size() && !isBlank(text[i])) {
                throw ScriptError(number, "a quoted text must end its word");
            }
        } else {
            while (i < text.size() && !isBlank(text[i])) {
                if (text[i] == '"') {
                    throw ScriptError(number, "a quote inside a word; quote the whole word");
                }
                word += text[i++];
            }
        }
        // A quoted empty text arrives here as an empty word and counts as an argument.
        out.push_back(std::move(word));
    }
    return out;
}

}  // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      _line(line),
      _message(message) {}

std::vector<ScriptLine> parseScript(const std::string& text) {
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start =
        text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    // The bound includes the size, so an empty last line gets its turn too: "ok" plus a newline
    // has size 3, and the second pass starts at 3, finds nothing and breaks.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string raw = text.substr(start, end - start);
        // Counted before blank lines and comments are skipped, so that the numbers match those in
        // an editor.
        ++number;
        start = end + 1;
        std::string trimmed = kit::stringByTrimmingWhitespace(raw);
        if (trimmed.empty() || trimmed[0] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        ScriptLine line;
        line.number = number;
        line.text = trimmed;
        std::vector<std::string> w = words(trimmed, number);
        if (w.empty()) {
            continue;
        }
        line.command = w[0];
        line.args.assign(w.begin() + 1, w.end());
        const ScriptCommand* command = findScriptCommand(line.command);
        if (command == nullptr) {
            std::string known;
            for (const ScriptCommand& c : scriptCommands()) {
                known += (known.empty() ? "" : ", ") + std::string(c.name);
            }
            throw ScriptError(
                number, "unknown command " + quoted(line.command) + " (commands: " + known + ")");
        }
        // "set Copies" has one word after the command where two are needed, and is answered with
        // the usage text.
        if (line.args.size() < command->least || line.args.size() > command->most) {
            throw ScriptError(number,
                              "wrong number of words; write: " + std::string(command->usage));
        }
        // Runs after the count, so a check can rely on the number of words.
        if (command->check != nullptr) {
            std::string problem = command->check(line);
            if (!problem.empty()) {
                throw ScriptError(number, problem);
            }
        }
        lines.push_back(std::move(line));
        if (end == text.size()) {
            break;
        }
    }
    return lines;
}

}  // namespace host
