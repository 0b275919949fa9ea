#pragma once

// The substitution option string of a plate: its two grammars, the number texts, the cell texts
// of the editor's table and how they are read back, and European mode. No window code lives
// here; the substitution editor's operations are thin calls into these functions.
//
// Every function that depends on European mode comes in two forms: one that takes the mode
// explicitly, and one that asks isEurope() anew at the call (nothing caches the mode).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// True when the first preferred language (user default "AppleLanguages") contains "es", "de",
// "it" or "fr" anywhere (fr-CA and de-CH count). An empty or missing list, or a first entry
// that is no string, is not European.
bool isEurope();
// The same test on a given language code.
bool isEuropeanLanguage(std::string_view language);

// The number text of a per cent value: "%.2lf" with a full stop, then in European mode every
// "." replaced by ",". 12.5 gives 12.50 (12,50). Never depends on the process locale.
std::string numberText(double percent, bool europe);
std::string numberText(double percent);

// Reads a CMYK destination ("=C10.00M0.00Y100.00K5.00"). The outputs start at 0; in European
// mode every "," of a copy of the text becomes "." first. At each upper-case C, M, Y or K a
// "%lf" number is read right after the letter; when one is read it becomes the running value,
// else the running value (0 at the start) stays; 1e-11 is added and the value limited to 0 to
// 100 before it is stored in that letter's output. A letter that comes again overwrites its
// output; other characters are passed over. Any text is safe: a "nan" counts as no number.
void getValueFromCMYKString(std::string_view text, bool europe, double& cyan, double& magenta,
                            double& yellow, double& black);
void getValueFromCMYKString(std::string_view text, double& cyan, double& magenta, double& yellow,
                            double& black);

// Reads the colour of a cell text as fractions 0 to 1. The outputs start at 0 (white). In
// European mode every "," becomes "." and then every ". " becomes ",". The text is split at
// " = "; unless there are exactly two pieces nothing more happens. A first piece of
// "(" + spotLabel + ")" takes the second piece without its first and last character as a
// colour name and reads fields 4 to 7 of its value in the shared spot colour table (as 32-bit
// floats, divided by 100); a missing name or a value of fewer than two fields stays white. A
// first piece of "(C,M,Y,K)" reads the four numbers inside the brackets of the second (as
// 32-bit floats, divided by 100); unless there are exactly four it stays white. Any other text
// stays white. `spotLabel` is the localised text of "LABEL_SPOTCOLOR".
void getValueFromReplaceString(std::string_view text, std::string_view spotLabel, bool europe,
                               double& cyan, double& magenta, double& yellow, double& black);
void getValueFromReplaceString(std::string_view text, std::string_view spotLabel, double& cyan,
                               double& magenta, double& yellow, double& black);

// Cell texts. The spot cell text: "(%@) = (%@)" with spotLabel and a colour name. The CMYK cell
// text: "(C,M,Y,K) = (%.2lf,%.2lf,%.2lf,%.2lf)" with the per cent values; in European mode every
// "," of it then becomes ", " and after that every "." becomes ",":
// "(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)".
std::string spotCellText(std::string_view spotLabel, std::string_view name);
std::string cmykCellText(double cyan, double magenta, double yellow, double black, bool europe);
std::string cmykCellText(double cyan, double magenta, double yellow, double black);

// The CMYK destination "=C%@M%@Y%@K%@" from the four field texts as they stand.
std::string cmykDestinationString(std::string_view cyanText, std::string_view magentaText,
                                  std::string_view yellowText, std::string_view blackText);
// The same from per cent values, each written as a number text.
std::string cmykDestinationString(double cyan, double magenta, double yellow, double black,
                                  bool europe);
// The destination string (getColorDestString): the CMYK destination from the field texts when
// the colour space button shows CMYK (item 0), else the destination name as it stands.
std::string colorDestString(bool cmykSelected, std::string_view cyanText,
                            std::string_view magentaText, std::string_view yellowText,
                            std::string_view blackText, std::string_view spotName);

// Process plate grammar: the whole string names one destination.
struct ProcessPlateDestination {
    enum class Kind { None, CMYK, Spot };
    Kind kind = Kind::None;  // empty string: None
    std::string name;        // Spot: the spot colour name (the whole string)
    double cyan = 0, magenta = 0, yellow = 0, black = 0;  // CMYK: per cent
};
ProcessPlateDestination parseProcessPlateString(std::string_view value, bool europe);
ProcessPlateDestination parseProcessPlateString(std::string_view value);

// Spot plate grammar. The entries are joined by "," (";" in European mode).
std::string_view substitutionSeparator(bool europe);
// Calls `each` with every entry of the string, in order: its pieces between separators, empty
// pieces dropped (",,DIC 1,," has one entry). The separator is never empty.
template <class Each>
void forEachSubstitutionEntry(std::string_view value, std::string_view separator, Each each) {
    std::size_t begin = 0;
    while (begin <= value.size()) {
        std::size_t end = value.find(separator, begin);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        if (end > begin) {
            each(value.substr(begin, end - begin));
        }
        begin = end + separator.size();
    }
}
// Splits the string into its entries.
std::vector<std::string> splitSubstitutionString(std::string_view value, bool europe);
std::vector<std::string> splitSubstitutionString(std::string_view value);
// Joins the entries (an empty table gives "").
std::string joinSubstitutionString(const std::vector<std::string>& entries, bool europe);
std::string joinSubstitutionString(const std::vector<std::string>& entries);

// An entry split at every "=" (empty pieces kept: "A==C1M2Y3K4" gives "A", "", "C1M2Y3K4").
std::vector<std::string> substitutionEntryPieces(std::string_view entry);

// Forms an entry: the source alone when source and destination string are equal, else
// "%@=%@" (a CMYK destination brings its own "=", which gives "==").
std::string formSubstitutionEntry(std::string_view source, std::string_view destination);

// One entry read by its pieces.
struct SubstitutionEntry {
    enum class Kind {
        Itself,  // 1 piece: the source keeps itself as destination
        Spot,    // 2 pieces: replaced by the spot colour `destinationName`
        CMYK,    // 3 pieces: replaced by the CMYK colour read from the third piece
        Invalid  // any other number of pieces (A=B=C=D): no destination
    };
    Kind kind = Kind::Invalid;
    std::string source;           // the first piece
    std::string destinationName;  // Itself: the source; Spot: the second piece
    double cyan = 0, magenta = 0, yellow = 0, black = 0;  // CMYK: per cent
};
SubstitutionEntry parseSubstitutionEntry(std::string_view entry, bool europe);
SubstitutionEntry parseSubstitutionEntry(std::string_view entry);

// Whether a name the user typed, or one the editor received, can be stored as it stands: the
// stored string, read back by the plate's grammar, gives the same name again. A process plate
// stores the name itself, which reads back unless it begins with "=" (a CMYK destination); the
// empty name is no destination either way. A spot plate stores the entry formed from source and
// destination string, which must come back as one entry (no separator of the number format in
// use inside) with the same source and a destination of the same kind and text: a spot name
// holding "=" is refused, a CMYK destination ("=C..M..Y..K..") is not.
bool processPlateNameReadsBack(std::string_view name);
bool substitutionEntryReadsBack(std::string_view source, std::string_view destination,
                                bool cmykDestination, bool europe);

// The cell texts the replacement table shows for an entry: the source cell is the spot cell
// text of the first piece; the destination cell the spot cell text of the destination name, or
// the CMYK cell text of the CMYK destination; nothing for an invalid entry.
std::string sourceCellText(std::string_view entry, std::string_view spotLabel);
std::optional<std::string> destinationCellText(std::string_view entry, std::string_view spotLabel,
                                               bool europe);
std::optional<std::string> destinationCellText(std::string_view entry, std::string_view spotLabel);

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
