// Feeds arbitrary control descriptions (a property-list dictionary, as a printer's description
// file may name) to the PPD writer: whatever they hold, the file it writes must read back
// through the print system's PPD reader, every option mapping back to a described keyword.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "host/ControlDescription.h"
#include "kit/foundation/PropertyList.h"
#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"

namespace {

void keywords(const host::ControlDescription& d, std::set<std::string>& out) {
    out.insert(d.mainKeyword);
    for (const auto& c : d.children) {
        keywords(c, out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        char pattern[] = "/tmp/fuzz-ppd-XXXXXX";
        int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        static std::string made = pattern;
        std::atexit([] { ::unlink(made.c_str()); });
        return made;
    }();
    const auto plist = kit::propertyListWithData(data, size);
    if (!plist || plist->dictionary() == nullptr) return 0;
    host::PpdSource source;
    std::set<std::string> described = {"PageSize", "PageRegion"};
    for (const auto& [key, value] : *plist->dictionary()) {
        host::ControlDescription d = host::ControlDescription::read(value);
        if (d.mainKeyword.empty()) d.mainKeyword = key;
        keywords(d, described);
        // The descriptions' own texts serve as the tables too, so odd texts reach the file.
        source.english[key] = key;
        source.japanese[d.titleKey] = key + "\xE7\x89\x88";
        source.controls.push_back(std::move(d));
    }
    source.printerName = plist->dictionary()->begin() != plist->dictionary()->end()
                             ? plist->dictionary()->begin()->first
                             : "";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << host::ppdText(source);
    }
    host::PpdReadResult read = host::readPpdFile(path);
    if (!read.ok()) {
        std::fprintf(stderr, "the written PPD does not read back: %s\n", read.error.c_str());
        std::abort();
    }
    for (const host::PpdOption& o : read.ppd.options) {
        if (described.count(o.mainKeyword) == 0) {
            std::fprintf(stderr, "option %s maps to %s, which no description names\n",
                         o.keyword.c_str(), o.mainKeyword.c_str());
            std::abort();
        }
    }
    return 0;
}
