#pragma once

#include <map>
#include <string>
#include <vector>

namespace host {

class PrintPanel;

// Whether the panel knows the option: a print-option control shows it (the pane's, its CMYK
// dialog's or the host's), or it has a value now or from the printer. Options the pane writes
// without a control of their own (a profile's type) are known once they have a value.
bool isKnownOption(PrintPanel& panel, const std::string& key);

// What is doubtful about option values laid over the panel, one text each, in key order: an
// option the panel does not know, a value that none of its pop-up's items has. The values are
// kept all the same (a control shows no item for such a value); this only tells the user.
std::vector<std::string> optionWarnings(const PrintPanel& panel,
                                        const std::map<std::string, std::string>& values);

}  // namespace host
