/*
 * Converts between substitution strings, editor field texts and table cell texts on one side and
 * colour names and CMYK values on the other. A process plate value is read as one destination; a
 * spot plate value is first split at the separator into entries, and each entry is then split at
 * "=". Both paths hand their CMYK part to the same letter scanner. Writers and readers form pairs
 * that must run in the same European mode, because it decides the decimal mark and the separator.
 * The forms without a mode argument look it up at each call, and colour names are resolved through
 * the shared spot colour table.
 */
#include "plugin/substitution/SubstitutionOptionString.h"

#include <cmath>

#include "kit/foundation/NSString.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/foundation/Utf8.h"
#include "plugin/substitution/SpotColorLibrary.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The CMYK letters of a destination, in the order of the outputs.
constexpr char kCMYKLetters[] = {'C', 'M', 'Y', 'K'};

// The text between the brackets: without its first and last character (characters by the
// codec's lenient rule, not bytes, so that a name outside ASCII is never cut in half). Fewer
// than two characters give "".
std::string withoutFirstAndLastCharacter(std::string_view s) {
    const std::size_t characters = kit::utf8CharacterCount(s);
    // The guard keeps the arithmetic below in range: with no characters, characters - 1 would wrap
    // round. "()" passes and gives "", while "(DIC 1)" has begin 1 and end 6, which gives "DIC 1".
    if (characters < 2) {
        return {};
    }
    const std::size_t begin = kit::utf8CharacterLength(s, 0);
    const std::size_t end = kit::utf8OffsetOfCharacter(s, characters - 1);
    return std::string(s.substr(begin, end - begin));
}

double fractionOfFloatText(const std::string& text) {
    // The value is widened before the division, so only the reading is rounded to float precision.
    // "12.50" gives 0.125.
    return static_cast<double>(kit::floatValue(text)) / 100.0;
}

}  // namespace

bool isEuropeanLanguage(std::string_view language) {
    for (std::string_view code : {"es", "de", "it", "fr"}) {
        // The search is case-sensitive and not tied to the language part: "fr-CA" matches, "en-DE"
        // does not.
        if (language.find(code) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

bool isEurope() {
    const auto language = kit::preferredLanguage();
    // With no preferred language the answer is false, so numbers use the full stop and entries the
    // comma.
    return language && isEuropeanLanguage(*language);
}

std::string numberText(double percent, bool europe) {
    std::string text = kit::formatDouble(percent, 2);
    if (europe) {
        text = kit::stringByReplacingOccurrencesOfString(text, ".", ",");
    }
    return text;
}

std::string numberText(double percent) { return numberText(percent, isEurope()); }

void getValueFromCMYKString(std::string_view text, bool europe, double& cyan, double& magenta,
                            double& yellow, double& black) {
    // The order must match kCMYKLetters, because the index of the letter found there picks the
    // output here.
    double* outputs[] = {&cyan, &magenta, &yellow, &black};
    for (double* out : outputs) {
        *out = 0;
    }
    // The text is copied because the scan below expects a full stop as the decimal mark: "=C12,50"
    // is scanned as "=C12.50".
    const std::string copy =
        europe ? kit::stringByReplacingOccurrencesOfString(text, ",", ".") : std::string(text);

    double running = 0;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        int letter = -1;
        for (int l = 0; l < 4; ++l) {
            if (copy[i] == kCMYKLetters[l]) {
                letter = l;
            }
        }
        if (letter < 0) {
            continue;
        }
        // Scanning does not move i; the digits are walked over afterwards as characters that are
        // no letter. A letter at the very end is fine, since substr at the size of the string
        // gives an empty view.
        const auto number = kit::scanDouble(std::string_view(copy).substr(i + 1));
        // A "nan" is no colour value: it counts as unreadable, like a missing number.
        if (number && !std::isnan(*number)) {
            // The value carries over to later letters without a number: "=C10MY20K" gives cyan and
            // magenta about 10, yellow and black about 20.
            running = *number;
        }
        // This is added at each letter, with or without a new number, and before the limits. A
        // read 0 is therefore stored as 1e-11, which still prints as 0.00, while 100 goes over and
        // is set back to exactly 100.
        running += 1e-11;
        // Both limit tests are false for a NaN, so they could not catch one; that is why it is
        // sorted out before it reaches the running value.
        if (running > 100) {
            running = 100;
        }
        if (running < 0) {
            running = 0;
        }
        *outputs[letter] = running;
    }
}

void getValueFromCMYKString(std::string_view text, double& cyan, double& magenta, double& yellow,
                            double& black) {
    getValueFromCMYKString(text, isEurope(), cyan, magenta, yellow, black);
}

void getValueFromReplaceString(std::string_view text, std::string_view spotLabel, bool europe,
                               double& cyan, double& magenta, double& yellow, double& black) {
    // Cleared first, so that each early return below leaves white.
    cyan = magenta = yellow = black = 0;
    std::string plain(text);
    // Undoes the two replacements of cmykCellText in reverse. "(0,00, 50,00, 100,00, 0,00)"
    // becomes "(0.00. 50.00. 100.00. 0.00)" and then "(0.00,50.00,100.00,0.00)", which splits
    // cleanly at the commas.
    if (europe) {
        plain = kit::stringByReplacingOccurrencesOfString(plain, ",", ".");
        plain = kit::stringByReplacingOccurrencesOfString(plain, ". ", ",");
    }
    const auto pieces = kit::componentsSeparatedByString(plain, " = ");
    if (pieces.size() != 2) {
        return;
    }
    // Built as spotCellText writes its first bracket, so both must be given the same label for the
    // name to be looked up.
    std::string spotHead(1, '(');
    spotHead += spotLabel;
    spotHead += ')';
    if (pieces[0] == spotHead) {
        const auto value =
            SpotColorTable::shared().valueForName(withoutFirstAndLastCharacter(pieces[1]));
        if (!value) {
            return;
        }
        const auto cmyk = cmykOfSpotRecordStringAsFloat(*value);
        if (!cmyk) {
            return;
        }
        cyan = cmyk->cyan / 100.0;
        magenta = cmyk->magenta / 100.0;
        yellow = cmyk->yellow / 100.0;
        black = cmyk->black / 100.0;
    } else if (pieces[0] == "(C,M,Y,K)") {
        const auto numbers =
            kit::componentsSeparatedByString(withoutFirstAndLastCharacter(pieces[1]), ",");
        if (numbers.size() != 4) {
            return;
        }
        // The numbers are taken as read, without the limits of getValueFromCMYKString: "50.00"
        // gives 0.5 and "150.00" gives 1.5.
        cyan = fractionOfFloatText(numbers[0]);
        magenta = fractionOfFloatText(numbers[1]);
        yellow = fractionOfFloatText(numbers[2]);
        black = fractionOfFloatText(numbers[3]);
    }
}

void getValueFromReplaceString(std::string_view text, std::string_view spotLabel, double& cyan,
                               double& magenta, double& yellow, double& black) {
    getValueFromReplaceString(text, spotLabel, isEurope(), cyan, magenta, yellow, black);
}

// The " = " between the brackets is what getValueFromReplaceString splits at, so the two must
// change together.
std::string spotCellText(std::string_view spotLabel, std::string_view name) {
    std::string s = "(";
    s += spotLabel;
    s += ") = (";
    s += name;
    s += ')';
    return s;
}

std::string cmykCellText(double cyan, double magenta, double yellow, double black, bool europe) {
    std::string s = "(C,M,Y,K) = (";
    s += kit::formatDouble(cyan, 2);
    s += ',';
    s += kit::formatDouble(magenta, 2);
    s += ',';
    s += kit::formatDouble(yellow, 2);
    s += ',';
    s += kit::formatDouble(black, 2);
    s += ')';
    // The order matters. At first each comma is a separator and gets its space; only then do the
    // full stops become decimal commas. The other way round, "0.00" would end up as "0, 00".
    if (europe) {
        s = kit::stringByReplacingOccurrencesOfString(s, ",", ", ");
        s = kit::stringByReplacingOccurrencesOfString(s, ".", ",");
    }
    return s;
}

std::string cmykCellText(double cyan, double magenta, double yellow, double black) {
    return cmykCellText(cyan, magenta, yellow, black, isEurope());
}

std::string cmykDestinationString(std::string_view cyanText, std::string_view magentaText,
                                  std::string_view yellowText, std::string_view blackText) {
    std::string s = "=C";
    s += cyanText;
    s += 'M';
    s += magentaText;
    s += 'Y';
    s += yellowText;
    s += 'K';
    s += blackText;
    return s;
}

std::string cmykDestinationString(double cyan, double magenta, double yellow, double black,
                                  bool europe) {
    return cmykDestinationString(numberText(cyan, europe), numberText(magenta, europe),
                                 numberText(yellow, europe), numberText(black, europe));
}

std::string colorDestString(bool cmykSelected, std::string_view cyanText,
                            std::string_view magentaText, std::string_view yellowText,
                            std::string_view blackText, std::string_view spotName) {
    // The spot name is passed on unchecked. One that begins with "=" would be read back as CMYK,
    // which processPlateNameReadsBack lets a caller find out beforehand.
    if (cmykSelected) {
        return cmykDestinationString(cyanText, magentaText, yellowText, blackText);
    }
    return std::string(spotName);
}

ProcessPlateDestination parseProcessPlateString(std::string_view value, bool europe) {
    ProcessPlateDestination d;
    // Must come before front(), which is undefined on an empty view.
    if (value.empty()) {
        return d;
    }
    if (value.front() == '=') {
        d.kind = ProcessPlateDestination::Kind::CMYK;
        // The leading "=" can stay in the text, since the scanner passes over anything that is not
        // one of its letters.
        getValueFromCMYKString(value, europe, d.cyan, d.magenta, d.yellow, d.black);
        return d;
    }
    // Only the first character decides, so "A=C1" is a spot name as a whole.
    d.kind = ProcessPlateDestination::Kind::Spot;
    d.name = std::string(value);
    return d;
}

ProcessPlateDestination parseProcessPlateString(std::string_view value) {
    return parseProcessPlateString(value, isEurope());
}

// European numbers hold a decimal comma, so a comma between entries would cut
// "A==C12,50M0,00Y0,00K0,00" apart.
std::string_view substitutionSeparator(bool europe) { return europe ? ";" : ","; }

std::vector<std::string> splitSubstitutionString(std::string_view value, bool europe) {
    // Counted first, so that a table of many thousand entries is held once, in an array of
    // its exact size.
    const std::string_view separator = substitutionSeparator(europe);
    std::size_t count = 0;
    forEachSubstitutionEntry(value, separator, [&](std::string_view) { ++count; });
    std::vector<std::string> entries;
    entries.reserve(count);
    // The views point into `value`; the strings made from them are copies, so the result may
    // outlive it.
    forEachSubstitutionEntry(value, separator,
                             [&](std::string_view entry) { entries.emplace_back(entry); });
    return entries;
}

std::vector<std::string> splitSubstitutionString(std::string_view value) {
    return splitSubstitutionString(value, isEurope());
}

// Nothing is checked here. An entry that is empty or holds the separator would not come back the
// same from splitSubstitutionString; substitutionEntryReadsBack tests for this before an entry is
// stored.
std::string joinSubstitutionString(const std::vector<std::string>& entries, bool europe) {
    return kit::componentsJoinedByString(entries, substitutionSeparator(europe));
}

std::string joinSubstitutionString(const std::vector<std::string>& entries) {
    return joinSubstitutionString(entries, isEurope());
}

std::vector<std::string> substitutionEntryPieces(std::string_view entry) {
    return kit::componentsSeparatedByString(entry, "=");
}

std::string formSubstitutionEntry(std::string_view source, std::string_view destination) {
    if (source == destination) {
        return std::string(source);
    }
    std::string entry(source);
    entry += '=';
    entry += destination;
    return entry;
}

SubstitutionEntry parseSubstitutionEntry(std::string_view entry, bool europe) {
    const auto pieces = substitutionEntryPieces(entry);
    SubstitutionEntry e;
    // The source is set before the kind is known, so an invalid entry still carries its first
    // piece.
    e.source = pieces.empty() ? std::string() : pieces[0];
    switch (pieces.size()) {
        case 1:
            e.kind = SubstitutionEntry::Kind::Itself;
            e.destinationName = pieces[0];
            break;
        case 2:
            e.kind = SubstitutionEntry::Kind::Spot;
            e.destinationName = pieces[1];
            break;
        case 3:
            e.kind = SubstitutionEntry::Kind::CMYK;
            // The middle piece is not looked at: "A=x=C10" reads as CMYK just as "A==C10" does.
            // Only substitutionEntryReadsBack insists that it is empty.
            getValueFromCMYKString(pieces[2], europe, e.cyan, e.magenta, e.yellow, e.black);
            break;
        default: e.kind = SubstitutionEntry::Kind::Invalid; break;
    }
    return e;
}

SubstitutionEntry parseSubstitutionEntry(std::string_view entry) {
    return parseSubstitutionEntry(entry, isEurope());
}

bool processPlateNameReadsBack(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    // The mode affects only the CMYK numbers, not the kind or the name, so a fixed false serves
    // either mode.
    const ProcessPlateDestination back = parseProcessPlateString(name, false);
    return back.kind == ProcessPlateDestination::Kind::Spot && back.name == name;
}

bool substitutionEntryReadsBack(std::string_view source, std::string_view destination,
                                bool cmykDestination, bool europe) {
    const std::string entry = formSubstitutionEntry(source, destination);
    const std::vector<std::string> entries = splitSubstitutionString(entry, europe);
    // The count alone is not enough: "A," splits into the single entry "A", and only the
    // comparison shows that the separator was lost. An empty entry gives no entries and is refused
    // too.
    if (entries.size() != 1 || entries[0] != entry) {
        return false;
    }
    const std::vector<std::string> pieces = substitutionEntryPieces(entry);
    // Refuses a source that holds "=": "A=B" would come back as "A".
    if (pieces[0] != source) {
        return false;
    }
    if (cmykDestination) {
        // "source==C..M..Y..K..": the CMYK destination brings its own "=", and nothing may lie
        // between the two.
        return pieces.size() == 3 && pieces[1].empty() && destination.size() > 1 &&
               destination[0] == '=' && destination.substr(1) == pieces[2];
    }
    // A spot name such as "B=C" makes three pieces and fails both tests.
    return (pieces.size() == 1 && source == destination) ||
           (pieces.size() == 2 && pieces[1] == destination);
}

std::string sourceCellText(std::string_view entry, std::string_view spotLabel) {
    // Only the first piece is used, so an entry with too many pieces still shows its source
    // although its destination cell has no text.
    const auto pieces = substitutionEntryPieces(entry);
    return spotCellText(spotLabel, pieces.empty() ? std::string() : pieces[0]);
}

std::optional<std::string> destinationCellText(std::string_view entry, std::string_view spotLabel,
                                               bool europe) {
    const SubstitutionEntry e = parseSubstitutionEntry(entry, europe);
    switch (e.kind) {
        // Both kinds can share this line because parsing sets destinationName to the source when
        // an entry keeps itself.
        case SubstitutionEntry::Kind::Itself:
        case SubstitutionEntry::Kind::Spot: return spotCellText(spotLabel, e.destinationName);
        case SubstitutionEntry::Kind::CMYK:
            return cmykCellText(e.cyan, e.magenta, e.yellow, e.black, europe);
        case SubstitutionEntry::Kind::Invalid: break;
    }
    return std::nullopt;
}

std::optional<std::string> destinationCellText(std::string_view entry, std::string_view spotLabel) {
    return destinationCellText(entry, spotLabel, isEurope());
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
