#include "printsystem/PpdWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "host/HostText.h"
#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/foundation/FileReplacement.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSString.h"
#include "kit/foundation/PropertyList.h"
#include "kit/foundation/Utf8.h"
#include "printsystem/JobOptions.h"

namespace host {

namespace {

using Kind = ControlDescription::Kind;

// PPD main keywords, option and choice keywords stop at 40 characters.
constexpr std::size_t kKeywordLimit = 40;
// Option and choice texts beyond this are cut by the print system's PPD reader, so the writer
// keeps within it (at a character boundary): they are labels, never values.
constexpr std::size_t kTextLimit = 80;
// Hex escapes make a text longer than it reads; PPD lines stop at 255 characters, and the
// longest line around a text ("*ja.ParamCustom" and two keywords) leaves this much for it.
constexpr std::size_t kEncodedTextLimit = 140;
// A slider of more steps than this becomes a custom number instead of a list of choices.
constexpr int kMostSliderChoices = 101;

struct Choice {
    std::string name;
    std::string english;
    std::string japanese;
};

struct Option {
    std::string mainKeyword;
    std::string keyword;  // in the PPD
    std::string english;
    std::string japanese;
    bool boolean = false;
    std::vector<Choice> choices;
    std::string defaultChoice;
    bool customString = false;
    bool customNumber = false;
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
};

struct Group {
    std::string name;
    std::string english;
    std::string japanese;
    std::vector<Option> options;
};

// The pane's pages by identifier: the PPD group's keyword and the strings key of its title.
struct PageName {
    const char* identifier;
    const char* keyword;
    const char* titleKey;
};
constexpr PageName kPageNames[] = {
    {"cms", "ColorManagement", "CMS"},
    {"cmsCMYK", "CMYK", "LabelCMS"},
    {"cmsRGB", "RGB", "LabelRGB"},
    {"cmsRGBPhoto", "RGBPhoto", "LabelRGBPhoto"},
    {"cmsSpot", "SpotColor", "LabelCMSSpot"},
    {"cmsOutput", "Output", "LabelCMSOUtput"},
    {"colorAdjustment", "ColorAdjustment", "ColorAdjustment"},
    {"twoColorPrint", "TwoColorPrint", "TwoColorPrint"},
};

// A label without the colon it carries beside a control.
std::string withoutColon(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) {
        text.pop_back();
    }
    static const std::string wideColon = "\xEF\xBC\x9A";
    if (text.size() >= wideColon.size() &&
        text.compare(text.size() - wideColon.size(), wideColon.size(), wideColon) == 0) {
        text.erase(text.size() - wideColon.size());
    }
    return text;
}

std::string hex(unsigned int byte) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("<") + digits[(byte >> 4) & 0xF] + digits[byte & 0xF] + ">";
}

// The code points of a text with their byte lengths, by the codec's lenient rule: a byte that
// begins no whole, shortest-form sequence is U+FFFD of one byte, so no overlong form or
// surrogate is ever copied into the file's UTF-8.
std::vector<std::pair<unsigned int, std::size_t>> codePoints(const std::string& s) {
    std::vector<std::pair<unsigned int, std::size_t>> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t at = i;
        const char32_t cp = kit::decodeUtf8(s, i);
        out.emplace_back(static_cast<unsigned int>(cp), i - at);
    }
    return out;
}

bool reservedInText(unsigned int cp) {
    return cp < 0x20 || cp == 0x7F || cp == ':' || cp == '<' || cp == '>' || cp == '"';
}

// A main (English) text: ISO Latin 1, with hex for what PPD syntax reserves and for bytes
// above ASCII; characters outside Latin 1 become '?'.
std::string mainText(const std::string& utf8) {
    std::string out;
    std::size_t octets = 0;
    for (auto [cp, length] : codePoints(utf8)) {
        if (++octets > kTextLimit || out.size() + 4 > kEncodedTextLimit) {
            break;
        }
        if (cp > 0xFF) {
            out += '?';
        } else if (reservedInText(cp) || cp >= 0x80) {
            out += hex(cp);
        } else {
            out += static_cast<char>(cp);
        }
    }
    return out;
}

// A translation text: UTF-8, with hex for what PPD syntax reserves.
std::string translationText(const std::string& utf8) {
    std::string out;
    std::size_t octets = 0;
    std::size_t at = 0;
    for (auto [cp, length] : codePoints(utf8)) {
        if (octets + length > kTextLimit || out.size() + 4 > kEncodedTextLimit) {
            break;
        }
        octets += length;
        if (reservedInText(cp)) {
            out += hex(cp);
        } else if (cp == 0xFFFD && length == 1) {
            out += '?';
        } else {
            out += utf8.substr(at, length);
        }
        at += length;
    }
    return out;
}

// A choice keyword: printable ASCII without space, '/' or ':', at most 40 characters.
bool isChoiceKeyword(const std::string& s) {
    if (s.empty() || s.size() > kKeywordLimit) {
        return false;
    }
    for (char c : s) {
        if (c <= ' ' || c > '~' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

std::vector<std::string> words(const std::string& keyword) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < keyword.size(); ++i) {
        char c = keyword[i];
        bool upper = c >= 'A' && c <= 'Z';
        bool digit = c >= '0' && c <= '9';
        bool prevUpper = i > 0 && keyword[i - 1] >= 'A' && keyword[i - 1] <= 'Z';
        bool prevDigit = i > 0 && keyword[i - 1] >= '0' && keyword[i - 1] <= '9';
        if (out.empty() || (upper && !prevUpper) || (digit && !prevDigit)) {
            out.emplace_back();
        }
        out.back() += c;
    }
    return out;
}

class Writer {
  public:
    explicit Writer(const PpdSource& source) : _source(source) {}

    std::string run() {
        // The groups follow the pane's pages, one group for each page that shows options (the
        // print system's clients show a PPD's groups flat, so a page within a page is a group
        // of its own, titled by both: "Color Management: CMYK"), in the pane's order; options
        // that no page shows are in one group named by the pane.
        std::vector<Group> groups;
        Group pane{"ColorOptions",
                   withoutColon(englishFor("panelName")),
                   withoutColon(japaneseFor("panelName")),
                   {}};
        if (pane.english == "panelName" || pane.english.empty()) {
            pane.english = "Color";
        }
        for (const ControlDescription& d : _source.controls) {
            auto pages = _source.pages.find(d.mainKeyword);
            if (pages == _source.pages.end() || pages->second.empty()) {
                addOption(pane, d, false);
            } else {
                addOption(groupFor(groups, pages->second), d, false);
            }
        }
        std::vector<Group> ordered;
        for (const PageName& page : kPageNames) {
            for (auto it = groups.begin(); it != groups.end(); ++it) {
                if (it->name == page.keyword) {
                    ordered.push_back(std::move(*it));
                    groups.erase(it);
                    break;
                }
            }
        }
        for (Group& g : groups) {
            ordered.push_back(std::move(g));
        }
        Group job{"Job", "Job", hostJapanese("Job"), {}};
        for (const ControlDescription& d : _source.hostControls) {
            addOption(job, d, true);
        }
        std::vector<Group> out;
        for (Group* g : {&pane, &job}) {
            if (g == &job) {
                for (Group& page : ordered) {
                    if (!page.options.empty()) {
                        out.push_back(std::move(page));
                    }
                }
            }
            if (!g->options.empty()) {
                out.push_back(std::move(*g));
            }
        }
        for (Group& g : out) {
            distinguishLabels(g);
        }
        return text(out);
    }

  private:
    // The group of the innermost page of a path, made when first needed, titled by every
    // page of the path.
    Group& groupFor(std::vector<Group>& groups, const std::vector<std::string>& path) {
        std::string english;
        std::string japanese;
        std::string keyword;
        for (const std::string& identifier : path) {
            keyword.clear();
            std::string titleKey = identifier;
            for (const PageName& page : kPageNames) {
                if (identifier == page.identifier) {
                    keyword = page.keyword;
                    titleKey = page.titleKey;
                }
            }
            if (keyword.empty()) {
                for (char c : identifier) {
                    keyword +=
                        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                            ? c
                            : '_';
                }
                if (keyword.empty() || !(keyword[0] >= 'A' && keyword[0] <= 'z')) {
                    keyword.insert(0, "Page");
                }
                keyword = keyword.substr(0, kKeywordLimit);
            }
            std::string en = withoutColon(englishFor(titleKey));
            std::string ja = withoutColon(japaneseFor(titleKey));
            english += (english.empty() ? "" : ": ") + (en.empty() ? keyword : en);
            japanese += (japanese.empty() ? "" : "\xEF\xBC\x9A") + (ja.empty() ? en : ja);
        }
        for (Group& g : groups) {
            if (g.name == keyword) {
                return g;
            }
        }
        groups.push_back({keyword, english, japanese, {}});
        return groups.back();
    }

    // Two options of one group never read alike: a label that stands twice gets the option's
    // keyword after it, as an administrator types it for lpadmin -o.
    static void distinguishLabels(Group& g) {
        std::map<std::string, int> seen;
        for (const Option& o : g.options) {
            ++seen[o.english];
        }
        for (Option& o : g.options) {
            if (seen[o.english] > 1) {
                o.english += " (" + o.keyword + ")";
                o.japanese += " (" + o.keyword + ")";
            }
        }
    }

    std::string englishFor(const std::string& key) const {
        auto it = _source.english.find(key);
        return it == _source.english.end() ? key : it->second;
    }
    std::string japaneseFor(const std::string& key) const {
        auto it = _source.japanese.find(key);
        return it == _source.japanese.end() ? englishFor(key) : it->second;
    }
    // The host's own texts (its titles and the writer's words) are keys of its strings table,
    // in English.
    std::string hostJapanese(const std::string& english) const {
        auto it = _source.hostJapanese.find(english);
        return it == _source.hostJapanese.end() ? english : it->second;
    }
    std::pair<std::string, std::string> texts(const std::string& key, bool host) const {
        if (host) {
            return {key, hostJapanese(key)};
        }
        return {englishFor(key), japaneseFor(key)};
    }

    void addOption(Group& group, const ControlDescription& d, bool host) {
        // An option whose name cannot travel on a job has no place in the queue's file either.
        if (d.kind != Kind::Group && optionProblem(d.mainKeyword, "").empty() &&
            _seen.insert(d.mainKeyword).second) {
            Option o;
            o.mainKeyword = d.mainKeyword;
            auto [en, ja] = texts(d.titleKey.empty() ? d.mainKeyword : d.titleKey, host);
            o.english = withoutColon(en);
            o.japanese = withoutColon(ja);
            if (o.english.empty()) {
                o.english = d.mainKeyword;
            }
            if (o.japanese.empty()) {
                o.japanese = o.english;
            }
            fillChoices(o, d, host);
            o.keyword =
                uniqueKeyword(ppdKeywordFor(d.mainKeyword, o.customString || o.customNumber));
            if (!o.choices.empty()) {
                group.options.push_back(std::move(o));
            }
        }
        for (const ControlDescription& child : d.children) {
            addOption(group, child, host);
        }
    }

    void fillChoices(Option& o, const ControlDescription& d, bool host) {
        std::optional<std::string> start;
        if (auto it = _source.startValues.find(d.mainKeyword); it != _source.startValues.end()) {
            start = it->second;
        }
        switch (d.kind) {
            case Kind::PopUp:
                for (const ControlDescription::Item& item : d.items) {
                    if (!isChoiceKeyword(item.key) || hasChoice(o, item.key)) {
                        continue;
                    }
                    auto [en, ja] = texts(item.labelKey.empty() ? item.key : item.labelKey, host);
                    o.choices.push_back(
                        {item.key, en.empty() ? item.key : en, ja.empty() ? item.key : ja});
                }
                break;
            case Kind::CheckBox:
                if (isChoiceKeyword(d.onValue) && isChoiceKeyword(d.offValue) &&
                    d.onValue != d.offValue) {
                    o.boolean = d.onValue == "True" && d.offValue == "False";
                    o.choices.push_back({d.onValue, "On", hostJapanese("On")});
                    o.choices.push_back({d.offValue, "Off", hostJapanese("Off")});
                }
                break;
            case Kind::Slider: {
                double step = d.increment > 0 ? d.increment : 1;
                double count = std::floor((d.maximum - d.minimum) / step + 1e-9) + 1;
                if (count <= kMostSliderChoices) {
                    for (int i = 0; i < static_cast<int>(count); ++i) {
                        std::string name = kit::formatDouble(d.minimum + i * step, d.decimals);
                        if (!hasChoice(o, name)) {
                            o.choices.push_back({name, name, name});
                        }
                    }
                } else {
                    o.customNumber = true;
                    o.minimum = d.minimum;
                    o.maximum = d.maximum;
                    o.decimals = d.decimals;
                    std::string name = kit::formatDouble(d.minimum, d.decimals);
                    o.choices.push_back({name, name, name});
                }
                break;
            }
            case Kind::Text:
                o.customString = true;
                o.choices.push_back({kNoTextChoice, "None", hostJapanese("None")});
                break;
            case Kind::Group: break;
        }
        o.defaultChoice = o.choices.empty() ? std::string() : o.choices.front().name;
        if (start && hasChoice(o, *start)) {
            o.defaultChoice = *start;
        } else if (d.defaultValue && hasChoice(o, *d.defaultValue)) {
            o.defaultChoice = *d.defaultValue;
        }
    }

    static bool hasChoice(const Option& o, const std::string& name) {
        return std::any_of(o.choices.begin(), o.choices.end(),
                           [&](const Choice& c) { return c.name == name; });
    }

    std::string uniqueKeyword(std::string keyword) {
        std::string base = keyword;
        for (int n = 2; !_keywords.insert(keyword).second; ++n) {
            std::string suffix = kit::formatInt(n);
            keyword = base.substr(0, std::min(base.size(), 26 - suffix.size())) + suffix;
        }
        return keyword;
    }

    const Option* find(const std::vector<Group>& groups, const std::string& mainKeyword) const {
        for (const Group& g : groups) {
            for (const Option& o : g.options) {
                if (o.mainKeyword == mainKeyword) {
                    return &o;
                }
            }
        }
        return nullptr;
    }

    std::string text(const std::vector<Group>& groups) const;

    const PpdSource& _source;
    std::set<std::string> _seen;
    // The print system finds an option by its keyword in any case, so two keywords that differ
    // only in case would be one option to it, and the file would not read back.
    struct CaseInsensitiveLess {
        bool operator()(const std::string& a, const std::string& b) const {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return std::tolower(static_cast<unsigned char>(x)) <
                           std::tolower(static_cast<unsigned char>(y));
                });
        }
    };
    std::set<std::string, CaseInsensitiveLess> _keywords{"PageSize", "PageRegion"};
};

// A quoted PPD value: printable Latin 1 without '"'.
std::string quotedValue(const std::string& utf8, std::size_t limit) {
    std::string out;
    for (auto [cp, length] : codePoints(utf8)) {
        if (out.size() >= limit) {
            break;
        }
        out += cp < 0x20 || cp == '"' || cp > 0x7E ? '?' : static_cast<char>(cp);
    }
    return out;
}

std::string Writer::text(const std::vector<Group>& groups) const {
    std::string name = quotedValue(
        _source.printerName.empty() ? std::string("Production press") : _source.printerName, 63);
    std::string out;
    auto line = [&out](const std::string& l) { out += l + "\n"; };
    line("*PPD-Adobe: \"4.3\"");
    line("*% The colour options of " + name + ", written by colorpane-host.");
    line("*FormatVersion: \"4.3\"");
    line("*FileVersion: \"1.0\"");
    line("*LanguageVersion: English");
    line("*LanguageEncoding: ISOLatin1");
    line("*cupsLanguages: \"ja\"");
    line("*PCFileName: \"COLORPAN.PPD\"");
    line("*Manufacturer: \"Production Press\"");
    line("*Product: \"(" + name + ")\"");
    line("*ModelName: \"" + name + "\"");
    line("*ShortNickName: \"" + name.substr(0, 31) + "\"");
    line("*NickName: \"" + name + "\"");
    // The press's own RIP reads PDF and PostScript: the queue hands them on as they are, so
    // it needs no converting filter and the press gets the very file the user printed.
    line("*cupsFilter2: \"application/pdf application/pdf 0 -\"");
    line("*cupsFilter2: \"application/postscript application/postscript 0 -\"");
    line("*PSVersion: \"(3010.000) 0\"");
    line("*LanguageLevel: \"3\"");
    line("*ColorDevice: True");
    line("*DefaultColorSpace: CMYK");
    line("*FileSystem: False");
    line("*Throughput: \"1\"");
    line("*LandscapeOrientation: Plus90");
    line("*TTRasterizer: Type42");
    line("*DefaultFont: Courier");
    line("*Font Courier: Standard \"(002.004S)\" Standard ROM");

    // The press's media: what a PPD must hold to be one.
    struct Size {
        const char* name;
        int width, height;
    };
    const Size sizes[] = {{"A4", 595, 842}, {"A3", 842, 1191}, {"SRA3", 907, 1276}};
    for (const char* option : {"PageSize", "PageRegion"}) {
        bool size = std::string(option) == "PageSize";
        std::string en = size ? "Media Size" : "Media Region";
        line(std::string("*OpenUI *") + option + "/" + en + ": PickOne");
        line(std::string("*OrderDependency: 10 AnySetup *") + option);
        line(std::string("*Default") + option + ": A4");
        for (const Size& s : sizes) {
            line(std::string("*") + option + " " + s.name + "/" + s.name + ": \"<</PageSize[" +
                 kit::formatInt(s.width) + " " + kit::formatInt(s.height) +
                 "]/ImagingBBox null>>setpagedevice\"");
        }
        line(std::string("*CloseUI: *") + option);
        line(std::string("*ja.Translation ") + option + "/" + hostJapanese(en) + ": \"\"");
        for (const Size& s : sizes) {
            line(std::string("*ja.") + option + " " + s.name + "/" + s.name + ": \"\"");
        }
    }
    line("*DefaultImageableArea: A4");
    line("*DefaultPaperDimension: A4");
    for (const Size& s : sizes) {
        line(std::string("*ImageableArea ") + s.name + ": \"12 12 " + kit::formatInt(s.width - 12) +
             " " + kit::formatInt(s.height - 12) + "\"");
        line(std::string("*PaperDimension ") + s.name + ": \"" + kit::formatInt(s.width) + " " +
             kit::formatInt(s.height) + "\"");
    }

    int order = 20;
    auto writeOptions = [&](const Group& g) {
        for (const Option& o : g.options) {
            const std::string& k = o.keyword;
            if (k != o.mainKeyword) {
                line(std::string("*") + kMainKeywordAttribute + " " + k + ": \"" + o.mainKeyword +
                     "\"");
            }
            line("*OpenUI *" + k + "/" + mainText(o.english) + ": " +
                 (o.boolean ? "Boolean" : "PickOne"));
            line("*OrderDependency: " + kit::formatInt(order++) + " AnySetup *" + k);
            line("*Default" + k + ": " + o.defaultChoice);
            for (const Choice& c : o.choices) {
                line("*" + k + " " + c.name + "/" + mainText(c.english) + ": \"\"");
            }
            line("*CloseUI: *" + k);
            // The custom value is described after the option is closed: inside it, the print
            // system's reader would give the option no Custom choice, and its clients (lpoptions
            // -l, the web interface, the desktop's print dialogs) would offer no text at all.
            if (o.customString || o.customNumber) {
                line("*Custom" + k + " True/Custom: \"\"");
                if (o.customString) {
                    line("*ParamCustom" + k + " Value/Text: 1 string 0 " + kit::formatInt(1023));
                } else {
                    line("*ParamCustom" + k + " Value/Value: 1 real " +
                         kit::formatDouble(o.minimum, o.decimals) + " " +
                         kit::formatDouble(o.maximum, o.decimals));
                }
            }
            line("*ja.Translation " + k + "/" + translationText(o.japanese) + ": \"\"");
            for (const Choice& c : o.choices) {
                line("*ja." + k + " " + c.name + "/" + translationText(c.japanese) + ": \"\"");
            }
            if (o.customString || o.customNumber) {
                line("*ja.Custom" + k + " True/" + hostJapanese("Custom") + ": \"\"");
                line("*ja.ParamCustom" + k + " Value/" +
                     hostJapanese(o.customString ? "Text" : "Value") + ": \"\"");
            }
        }
    };
    for (const Group& g : groups) {
        line("*OpenGroup: " + g.name + "/" + mainText(g.english));
        line("*ja.Translation " + g.name + "/" + translationText(g.japanese) + ": \"\"");
        writeOptions(g);
        line("*CloseGroup: " + g.name);
    }

    int rule = 1;
    for (const auto& condition : constraintRules()) {
        std::vector<std::pair<std::string, std::string>> parts;
        for (const auto& [keyword, value] : condition) {
            const Option* o = find(groups, keyword);
            if (o == nullptr || !hasChoice(*o, value)) {
                break;
            }
            parts.push_back({o->keyword, value});
        }
        if (parts.size() != condition.size()) {
            continue;
        }
        if (parts.size() == 2) {
            line("*UIConstraints: *" + parts[0].first + " " + parts[0].second + " *" +
                 parts[1].first + " " + parts[1].second);
            line("*UIConstraints: *" + parts[1].first + " " + parts[1].second + " *" +
                 parts[0].first + " " + parts[0].second);
        } else {
            std::string text;
            for (const auto& [k, v] : parts) {
                text.append(text.empty() ? "*" : " *").append(k).append(" ").append(v);
            }
            // The resolver gives the last option of the rule its other value.
            const Option* last = find(groups, condition.back().first);
            auto other =
                std::find_if(last->choices.begin(), last->choices.end(),
                             [&](const Choice& c) { return c.name != parts.back().second; });
            std::string name = "Rule" + kit::formatInt(rule++);
            // One line of the file, made as every other line is.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            line("*cupsUIConstraints " + name + ": \"" + text + "\"");
            if (other != last->choices.end()) {
                line("*cupsUIResolver " + name + ": \"*" + last->keyword + " " + other->name +
                     "\"");
            }
        }
    }
    line("*% End of the colour options");
    return out;
}

std::map<std::string, std::string> stringsTable(const std::string& path) {
    // Read as the bundle reads its tables: a regular file only, without blocking.
    return kit::stringsTableWithContentsOfFile(path).value_or(std::map<std::string, std::string>());
}

}  // namespace

// The pane's rules that forbid a combination of values, by main keyword and value. The
// divided-image controls mean nothing without photo correction or under the APPE RIP, the
// application-divided image needs the divided image, and CMYK conversion is not offered for
// gray output with shadow tone priority. The CMYK edit button's rule only decides whether the
// CMYK dialog opens; the four CMYK options keep their meaning, so it is no constraint.
const std::vector<ConstraintRule>& constraintRules() {
    static const std::vector<ConstraintRule> rules = {
        {{"RipMode", "Appe"}, {"ImageComposeDividedImage", "True"}},
        {{"ImagePhotoAutoCorrection", "Off"}, {"ImageComposeDividedImage", "True"}},
        {{"ImageComposeDividedImage", "False"}, {"ImageComposeAppDividedImage", "True"}},
        {{"ShadowTonePriority", "On"}, {"ColorMode", "Gray"}, {"ConvertCmyk", "True"}},
    };
    return rules;
}

std::string ppdKeywordFor(const std::string& mainKeyword, bool custom) {
    // Room for "ja.ParamCustom" (a custom option) or "Default" before the keyword.
    std::size_t limit = kKeywordLimit - (custom ? 14 : 7);
    // A '.' would read as a language prefix ("ja.ColorMode").
    std::string keyword = mainKeyword;
    std::replace(keyword.begin(), keyword.end(), '.', '_');
    if (keyword.size() <= limit) {
        return keyword;
    }
    std::vector<std::string> parts = words(keyword);
    for (std::size_t keep = 6; keep >= 1; --keep) {
        std::string shortened;
        for (const std::string& w : parts) {
            shortened += w.substr(0, keep);
        }
        if (shortened.size() <= limit) {
            return shortened;
        }
    }
    return keyword.substr(0, limit);
}

std::string ppdText(const PpdSource& source) { return Writer(source).run(); }

std::string writePpdFile(const std::string& path, const std::string& text) {
    // Saved as the options are: only over a regular file, through links, whole or not at all,
    // keeping the old file's permissions (a new file gets what the umask allows, which is what
    // the scheduler and every user's print dialog can read under the usual umask).
    if (std::string why = kit::replaceFileContents(path, text); !why.empty()) {
        return path + ": the PPD file could not be written (" + why + ")";
    }
    return {};
}

PpdSourceResult ppdSourceForPanel(const PrintPanel& panel) {
    PpdSourceResult result;
    const PrinterDescription& printer = panel.printer();
    result.source.printerName = printer.name;
    result.source.startValues = printer.options;
    ControlDescriptionsRead read = readControlDescriptions(printer.uiFilePath, panel.bundle());
    if (!read.ok()) {
        result.error = read.error;
        return result;
    }
    for (const auto& [keyword, description] : *read.descriptions) {
        ControlDescription d = ControlDescription::read(description);
        if (d.mainKeyword.empty()) {
            d.mainKeyword = keyword;
        }
        result.source.controls.push_back(std::move(d));
    }
    std::set<std::string> described;
    std::function<void(const ControlDescription&)> note = [&](const ControlDescription& d) {
        described.insert(d.mainKeyword);
        for (const ControlDescription& c : d.children) {
            note(c);
        }
    };
    for (const ControlDescription& d : result.source.controls) {
        note(d);
    }
    // The pages that show each control, found once over the pane's views.
    // The options that no page shows are the CMYK conversion dialog's: they go with the page
    // of the button that opens it.
    std::optional<std::vector<std::string>> dialogPages;
    std::function<void(const kit::NSView&, std::vector<std::string>&)> walk =
        [&](const kit::NSView& v, std::vector<std::string>& pages) {
            if (v.identifier() == "cmykEditButton") {
                dialogPages = pages;
            }
            if (const auto* control = dynamic_cast<const PPSPUIControl*>(&v)) {
                if (control->hasMainKeyword()) {
                    result.source.pages.emplace(control->mainKeyword(), pages);
                }
            }
            if (const auto* tabs = dynamic_cast<const kit::NSTabView*>(&v)) {
                for (const kit::NSTabViewItem* item : tabs->tabViewItems()) {
                    if (item->view() != nullptr) {
                        pages.push_back(item->identifier());
                        walk(*item->view(), pages);
                        pages.pop_back();
                    }
                }
                return;
            }
            for (const kit::NSView* sub : v.subviews()) {
                walk(*sub, pages);
            }
        };
    if (panel.paneView() != nullptr) {
        std::vector<std::string> pages;
        walk(*panel.paneView(), pages);
    }
    if (dialogPages) {
        for (const ControlDescription& d : result.source.controls) {
            result.source.pages.emplace(d.mainKeyword, *dialogPages);
        }
    }
    for (const std::string& keyword : PrintPanel::ruleOptionKeys()) {
        if (described.count(keyword) == 0) {
            result.source.hostControls.push_back(
                ControlDescription::read(PrintPanel::hostDescription(keyword)));
        }
    }
    if (kit::NSBundle* hostStrings = hostBundle()) {
        result.source.hostJapanese =
            stringsTable(hostStrings->resourcePath() + "/ja.lproj/Localizable.strings");
    }
    if (panel.bundle() != nullptr) {
        std::string resources = panel.bundle()->resourcePath();
        result.source.english = stringsTable(resources + "/en.lproj/Localizable.strings");
        result.source.japanese = stringsTable(resources + "/ja.lproj/Localizable.strings");
    }
    return result;
}

}  // namespace host
