#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printsystem/PpdReader.h"

namespace host {

// The one reader of a job's print options, for whoever runs the press: it gives the pane's
// option names and values (what `colorpane-host` prints as KEY=VALUE lines) from whatever
// arrived, whichever client made the job and whichever way it came:
//
// - the pane's own spellings, as `colorpane-host --print` and `colorpane-print` send them;
// - the PPD's keywords, as `lp -o`, lpoptions, the web interface or Qt's own pages send them:
//   a shortened keyword (`TwoColPreSimSpoSpoNam`) is the main keyword its `*ColorPaneKeyword`
//   names, a free text arrives as `Custom.TEXT` (the text) or as the PPD's `None` (no text),
//   a choice in another case is the PPD's choice (names and choices are looked up without
//   regard to case, as the print system does);
// - a job forwarded by the print system (a queue on `ipp://` to another server, or a backend's
//   or filter's options string): check boxes as IPP booleans (`true`, `false`) or as bare words
//   (`Name`, `noName`), values of several items as IPP values of several items.
//
// Which names are the pane's: the PPD's options and every other name that begins with a
// capital letter, except the media options that the print system derives from the job's own
// `media`, `sides` and so on (PageSize, PageRegion, InputSlot, MediaType, Duplex, OutputBin,
// ColorModel); the print system's own attributes (job-name, copies, media, ...) begin with a
// small letter and are left out. When a name arrives both as the pane's spelling and as the PPD's
// keyword, the pane's spelling wins; among equals the last wins, as with the print system's option
// parser.
//
// Without a PPD (nothing for `ppd`), names and values come back as they arrived, except that
// booleans are `True`/`False` as the pane writes them.
//
// A text option that holds the very word `None` reads as no text, as the PPD says: the two
// cannot be told apart once they arrived.

// One option as it arrived: its name and its value as text. An IPP boolean is `true` or
// `false`; an attribute of several values is its values joined by ','.
using ArrivedOption = std::pair<std::string, std::string>;

// The pane's options (main keyword -> value) among the options that arrived.
std::map<std::string, std::string> readJobOptions(const std::vector<ArrivedOption>& arrived,
                                                  const PpdPrinter* ppd);

// The same from the print system's options string: a backend's or filter's argv[5], or what
// `lp -o` takes ("A=1 B=\"x y\" Flag noOther"), read with the print system's own parser.
std::map<std::string, std::string> readJobOptionsString(const std::string& cupsOptions,
                                                        const PpdPrinter* ppd);

// A job's attributes as its server holds them (Get-Job-Attributes), for readJobOptions, and the
// queue it is on (for its PPD: QueuePpd). server as for PrintJob (nothing: the system's).
struct ArrivedJob {
    std::string queue;
    std::vector<ArrivedOption> attributes;
    std::string error;  // names the server and the job; empty when it was read
    bool ok() const { return error.empty(); }
};
ArrivedJob fetchJobAttributes(const std::optional<std::string>& server, int jobId);

// The options that `lp` adds to every job for the queue of its own accord: the user's and the
// system's defaults (`lpoptions -p QUEUE -o ...`), as the print system's library gives them with
// the queue (its own attributes, in small letters, among them). Empty when the queue is not
// known or the server does not answer.
std::vector<ArrivedOption> queueDefaultOptions(const std::optional<std::string>& server,
                                               const std::string& queue);

}  // namespace host
