/*
 * Turns the options that came with a print job into main keywords with values in the pane's
 * spelling. The translation happens in readJobOptions: each name is looked up in a table built
 * from the PPD, names that are not the pane's are dropped, and the value is then rewritten to suit
 * the option found. The string form parses its text and goes straight through that translation,
 * while the two functions that ask a server return untranslated pairs for the caller to hand on.
 * Text from CUPS is copied into strings before its structures are freed, so results own what they
 * hold.
 */
#include "printsystem/JobOptionReader.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <memory>

#include <cups/cups.h>

#include "kit/foundation/NSString.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/PrintServer.h"

namespace host {

namespace {

bool sameWord(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Folds ASCII letters only, whatever the locale, and leaves the bytes of other UTF-8 characters
// alone. optionsProblem folds names in the same way.
std::string lowered(std::string s) {
    for (char& c : s) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return s;
}

// The PPD options that the print system fills in from the job's own attributes (media, sides,
// the colour mode of office printers, ...): they are the job's, not the pane's.
bool derivedFromJob(const std::string& name) {
    static const std::array<const char*, 7> names = {
        "PageSize", "PageRegion", "InputSlot", "MediaType", "Duplex", "OutputBin", "ColorModel"};
    for (const char* n : names) {
        if (sameWord(name, n)) {
            return true;
        }
    }
    return false;
}

bool startsWithCapital(const std::string& name) {
    return !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
}

// Finds a PPD option by either of its spellings, without regard to case. Without a PPD the table
// stays empty, so find returns null for every name.
class Vocabulary {
  public:
    explicit Vocabulary(const PpdPrinter* ppd) {
        if (ppd == nullptr) {
            return;
        }
        for (const PpdOption& o : ppd->options) {
            // The pane's spelling is looked up first, so it is entered after the PPD keyword.
            _byName[lowered(o.keyword)] = &o;
        }
        // This needs a pass of its own: in a single loop, a later option's keyword could replace
        // an earlier option's main keyword of the same spelling.
        for (const PpdOption& o : ppd->options) {
            _byName[lowered(o.mainKeyword)] = &o;
        }
    }

    const PpdOption* find(const std::string& name) const {
        auto it = _byName.find(lowered(name));
        return it == _byName.end() ? nullptr : it->second;
    }

  private:
    // The pointers lead into the PPD's options vector, so the PpdPrinter must outlive this object
    // and its options must not change meanwhile.
    std::map<std::string, const PpdOption*> _byName;
};

// Values that no rule below recognises are returned unchanged, so a value missing from the PPD's
// choices is passed on and not dropped.
std::string paneValue(const PpdOption* option, const std::string& value) {
    if (option == nullptr) {
        // The pane writes a check box's values as True and False; an IPP boolean is in small
        // letters.
        if (value == "true") {
            return "True";
        }
        if (value == "false") {
            return "False";
        }
        return value;
    }
    if (option->freeText || option->custom) {
        // The PPD's form of a value of one's own; the print system takes the prefix in any case.
        if (value.size() >= 7 && ::strncasecmp(value.c_str(), "Custom.", 7) == 0) {
            // "custom.Gold" gives "Gold", and a bare "Custom." gives an empty text. This comes
            // before the choices are compared, so what follows the prefix is never matched against
            // them.
            return value.substr(7);
        }
        if (option->freeText && sameWord(value, kNoTextChoice)) {
            return {};
        }
    }
    // Returning the PPD's own spelling also settles booleans here: "true" becomes "True" when the
    // option has a choice of that name.
    for (const PpdChoice& choice : option->choices) {
        // readOption stores the choice "_Custom" as "Custom" when the option takes no custom
        // values, so the underscored form has to be accepted as well.
        if (sameWord(choice.name, value) ||
            (choice.name == "Custom" && sameWord(value, "_Custom"))) {
            return choice.name;
        }
    }
    return value;
}

}  // namespace

std::map<std::string, std::string> readJobOptions(const std::vector<ArrivedOption>& arrived,
                                                  const PpdPrinter* ppd) {
    Vocabulary vocabulary(ppd);
    std::map<std::string, std::string> options;
    // Which options were given in the pane's own spelling: the PPD's keyword does not replace
    // them.
    std::map<std::string, bool> spelledAsPane;
    for (const auto& [name, value] : arrived) {
        const PpdOption* option = vocabulary.find(name);
        std::string key = option != nullptr ? option->mainKeyword : name;
        // The filter tests the main keyword, so a shortened keyword cannot bring a media option
        // in. A name the PPD knows may begin with a small letter; an unknown one needs a capital
        // and a sendable form. The empty value passes optionProblem's value checks, which leaves
        // only the name being judged.
        if (derivedFromJob(key) ||
            (option == nullptr && (!startsWithCapital(name) || !optionProblem(name, "").empty()))) {
            continue;
        }
        const bool paneSpelling = option == nullptr || sameWord(name, option->mainKeyword);
        bool& pane = spelledAsPane[key];
        // Take an option with keyword LongNam and main keyword LongName. LongName=A then LongNam=B
        // keeps A, as B is skipped here; in the reverse order A overwrites B. Once set, the flag
        // stays set, so only another pane spelling can replace the value.
        if (pane && !paneSpelling) {
            continue;
        }
        pane = pane || paneSpelling;
        options[key] = paneValue(option, value);
    }
    return options;
}

std::map<std::string, std::string> readJobOptionsString(const std::string& cupsOptions,
                                                        const PpdPrinter* ppd) {
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(cupsOptions.c_str(), 0, &parsed);
    std::vector<ArrivedOption> arrived;
    arrived.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The pair copies both strings, which is why the parsed options can be freed before the
        // translation runs.
        arrived.emplace_back(parsed[i].name, parsed[i].value);
    }
    cupsFreeOptions(count, parsed);
    return readJobOptions(arrived, ppd);
}

namespace {

struct IppFreer {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

std::string valueText(ipp_attribute_t* attribute, int index) {
    switch (ippGetValueTag(attribute)) {
        case IPP_TAG_BOOLEAN: return ippGetBoolean(attribute, index) ? "true" : "false";
        case IPP_TAG_INTEGER:
        case IPP_TAG_ENUM: return kit::formatInt(ippGetInteger(attribute, index));
        case IPP_TAG_TEXT:
        case IPP_TAG_NAME:
        case IPP_TAG_TEXTLANG:
        case IPP_TAG_NAMELANG:
        case IPP_TAG_KEYWORD:
        case IPP_TAG_URI:
        case IPP_TAG_CHARSET:
        case IPP_TAG_LANGUAGE:
        case IPP_TAG_MIMETYPE: {
            const char* text = ippGetString(attribute, index, nullptr);
            return text != nullptr ? text : "";
        }
        default: {
            char buffer[2048];
            ippAttributeString(attribute, buffer, sizeof(buffer));
            return buffer;
        }
    }
}

}  // namespace

ArrivedJob fetchJobAttributes(const std::optional<std::string>& server, int jobId) {
    ArrivedJob job;
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        job.error = connection.error();
        return job;
    }
    // cupsDoRequest frees the request, so only the answer needs an owner here.
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    std::unique_ptr<ipp_t, IppFreer> answer(
        connection.limited([&] { return cupsDoRequest(connection.http(), request, "/"); }));
    // Status codes up to this one are IPP's successful ones, including those that report ignored
    // or conflicting attributes.
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        job.error = "the print server at " + connection.address().where() + " gave no job " +
                    kit::formatInt(jobId) + ": " + connection.lastError();
        return job;
    }
    for (ipp_attribute_t* a = ippFirstAttribute(answer.get()); a != nullptr;
         a = ippNextAttribute(answer.get())) {
        const char* name = ippGetName(a);
        // Separators between attribute groups have no name, and the operation group describes the
        // reply and not the job.
        if (name == nullptr || ippGetGroupTag(a) != IPP_TAG_JOB) {
            continue;
        }
        std::string value;
        for (int i = 0; i < ippGetCount(a); ++i) {
            if (i > 0) {
                value += ',';
            }
            value += valueText(a, i);
        }
        if (std::strcmp(name, "job-printer-uri") == 0) {
            const std::string& text = value;
            // The queue is the last part of the path: a URI ending in /printers/Press gives
            // "Press". Text without a slash is taken whole.
            std::size_t slash = text.rfind('/');
            job.queue = slash == std::string::npos ? text : text.substr(slash + 1);
        }
        // The move comes last because the queue name above is read from the same string.
        job.attributes.emplace_back(name, std::move(value));
    }
    return job;
}

std::vector<ArrivedOption> queueDefaultOptions(const std::optional<std::string>& server,
                                               const std::string& queue) {
    std::vector<ArrivedOption> out;
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        return out;
    }
    // A server that does not answer, or has no such queue, is known first under the time limit.
    if (!queueAttributes(connection, queue).found) {
        return out;
    }
    cups_dest_t* dest = connection.limited(
        [&] { return cupsGetNamedDest(connection.http(), queue.c_str(), nullptr); });
    if (dest == nullptr) {
        return out;
    }
    for (int i = 0; i < dest->num_options; ++i) {
        // Name and value are copied, since cupsFreeDests releases the originals along with the
        // destination.
        out.emplace_back(dest->options[i].name, dest->options[i].value);
    }
    cupsFreeDests(1, dest);
    return out;
}

}  // namespace host
