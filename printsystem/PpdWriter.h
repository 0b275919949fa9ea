#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/ControlDescription.h"

namespace host {

class PrintPanel;

// What a PPD file of the press is written from: the printer's name, its control descriptions
// (the pane's and the host's own), their texts in English and Japanese, and the printer's
// starting option values (the queue's defaults).
struct PpdSource {
    std::string printerName;
    // Descriptions of the pane's controls; children are options too.
    std::vector<ControlDescription> controls;
    // The host's own controls: their titles and labels are texts, not localisation keys.
    std::vector<ControlDescription> hostControls;
    std::map<std::string, std::string> english;   // localisation key -> text
    std::map<std::string, std::string> japanese;  // localisation key -> text
    // The host's own table: English text -> Japanese text.
    std::map<std::string, std::string> hostJapanese;
    std::map<std::string, std::string> startValues;
    // The pages of the pane that show an option's control, by the pages' identifiers, the
    // outermost first ({"cms", "cmsCMYK"}): the PPD's groups and subgroups follow them. An
    // option without pages is in the group "ColorOptions".
    std::map<std::string, std::vector<std::string>> pages;
};

// The pane's rules that forbid a combination of values, by main keyword and value: the values
// before the last forbid the last one. The pane keeps to them by disabling the last option's
// control while the others hold; the PPD carries them as constraints, and the print system's
// resolver then gives the last option its other value.
using ConstraintRule = std::vector<std::pair<std::string, std::string>>;
const std::vector<ConstraintRule>& constraintRules();

// The PPD 4.3 text of the press (the format and its choices are in printsystem/README.md). Every
// option of the descriptions becomes a PPD option with its choices and default, English texts
// as the main texts and Japanese ones as translation strings; free text (profile and file
// names, plate strings) becomes a custom string option; the pane's rules that forbid a
// combination become constraints.
std::string ppdText(const PpdSource& source);

// Writes the text as kit::replaceFileContents saves a file: only over a regular file (a link is
// written through), whole or not at all, keeping the old file's permissions. Empty on success,
// else the path and the reason.
std::string writePpdFile(const std::string& path, const std::string& text);

// The PPD option keyword of a main keyword: the keyword itself when the PPD's 40-character
// keywords leave room for it (with the Default prefix, and for a custom option the
// ja.ParamCustom one), else its words cut short, which the file maps back to the main keyword.
std::string ppdKeywordFor(const std::string& mainKeyword, bool custom);

// The main keyword a PPD keyword stands for is written as "*ColorPaneKeyword PPDKEY: "MAIN"".
constexpr const char* kMainKeywordAttribute = "ColorPaneKeyword";
// The one fixed choice of a free-text option: no text.
constexpr const char* kNoTextChoice = "None";

// The source for the printer the panel shows: its control descriptions (the printer's
// description file, else the bundle's), the bundle's English and Japanese strings tables, the
// host's own options that the pane does not show, and the printer's starting values. The
// error is empty on success.
struct PpdSourceResult {
    PpdSource source;
    std::string error;
    bool ok() const { return error.empty(); }
};
PpdSourceResult ppdSourceForPanel(const PrintPanel& panel);

}  // namespace host
