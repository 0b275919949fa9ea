#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/PrinterDescription.h"
#include "kit/foundation/PropertyList.h"

namespace host {

// A printer's options as its PPD file describes them, read through the print system's own
// PPD reader.
struct PpdChoice {
    std::string name;
    std::string text;
};

struct PpdOption {
    std::string keyword;      // in the PPD
    std::string mainKeyword;  // the print option it is (the keyword, unless the file maps it)
    std::string text;
    std::vector<PpdChoice> choices;
    std::string defaultChoice;
    // A custom text option: its value is free text; its fixed choice stands for no text.
    bool freeText = false;
    // The option takes values of one's own (a text or a number), written "Custom.VALUE".
    bool custom = false;
};

// The keyword of an option that the print system's PPD reader made (its ppd_option_t), for code
// that meets one in another program's widgets (Qt's own page of PPD options); empty for none.
std::string ppdOptionKeyword(const void* readersOption);

struct PpdPrinter {
    std::string modelName;
    std::vector<PpdOption> options;
    const PpdOption* option(const std::string& mainKeyword) const;
    // The option a PPD keyword names, in any case (as the print system looks it up).
    const PpdOption* optionForKeyword(const std::string& keyword) const;
};

struct PpdReadResult {
    PpdPrinter ppd;
    std::string error;  // names the file, the line and what is wrong; empty when it was read
    bool ok() const { return error.empty(); }
};
PpdReadResult readPpdFile(const std::string& path);

// The PPD's defaults become the printer's starting values. A free-text option whose default is
// its no-text choice keeps the value the printer description gives it (a PPD cannot hold a
// text as its default), else starts empty. The printer's name is the PPD's model name unless
// the description names it. With `shown`, only those options take the PPD's defaults: an
// option nobody shows keeps no value, so a job never carries defaults that nobody chose (the
// media, which the dialog sets, or options of the PPD that the pane does not know).
void applyPpd(PrinterDescription& printer, const PpdPrinter& ppd,
              const std::set<std::string>* shown = nullptr);

// The main keywords of the control descriptions, children included, and of the host's own
// options: what a printer built from them shows.
std::set<std::string> shownKeywords(const kit::NSDictionary& descriptions);

// The control descriptions with the PPD's choices: a pop-up of an option the PPD describes
// lists the PPD's choices (an entry the description had keeps its label; a new one shows the
// PPD's text) and defaults to the PPD's default. Other descriptions are left as they are.
kit::NSDictionary descriptionsWithPpd(const kit::NSDictionary& descriptions, const PpdPrinter& ppd);

}  // namespace host

namespace host {

// A printer whose options come from a PPD file: the PPD is laid over the printer description
// (applyPpd), and the control descriptions (the description's file, else the bundle's) take
// the PPD's choices (descriptionsWithPpd) in a file of a temporary folder that the printer
// description then names, and that lives as long as this object.
class DescriptionsFromPpd {
  public:
    DescriptionsFromPpd() = default;
    ~DescriptionsFromPpd();
    DescriptionsFromPpd(const DescriptionsFromPpd&) = delete;
    DescriptionsFromPpd& operator=(const DescriptionsFromPpd&) = delete;

    // Empty on success, else what went wrong, naming the file.
    std::string apply(PrinterDescription& printer, const std::string& ppdPath,
                      const std::string& bundlePath);
    // The same with a PPD already read (readPpdFile), which is not read again.
    std::string apply(PrinterDescription& printer, const PpdPrinter& ppd,
                      const std::string& bundlePath);

  private:
    std::string _folder;
};

}  // namespace host
