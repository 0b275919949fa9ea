// Feeds arbitrary option names and values to the lp -o argument writer: whenever it writes a
// line, the print system's own option parser must read back exactly the same options.
#include <cups/cups.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "printsystem/JobOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Names and values alternate, each ended by a 0x01 byte.
    std::map<std::string, std::string> options;
    std::string word, name;
    bool haveName = false;
    for (size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0x01) {
            if (haveName) {
                options[name] = word;
            } else {
                name = word;
            }
            haveName = !haveName;
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    host::LpOptionsResult lp = host::lpOptionsString(options);
    if (!lp.ok()) return 0;
    cups_option_t* parsed = nullptr;
    int count = cupsParseOptions(lp.text.c_str(), 0, &parsed);
    std::map<std::string, std::string> back;
    for (int i = 0; i < count; ++i) back[parsed[i].name] = parsed[i].value;
    cupsFreeOptions(count, parsed);
    if (back != options) {
        std::fprintf(stderr, "read back differently: %s\n", lp.text.c_str());
        std::abort();
    }
    return 0;
}
