// Feeds arbitrary options strings (what a backend or filter is handed as argv[5]) to the reader
// of a job's options, with the press's PPD: whatever they hold, it gives only names that could
// travel on a job, and the pane's options that the pane itself sends come back as they were.
#include <strings.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/JobOptionReader.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"

namespace {

const host::PpdPrinter& pressPpd() {
    static const host::PpdPrinter ppd = [] {
        char pattern[] = "/tmp/fuzz-job-options-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0) ::close(fd);
        host::PrintPanel::OpenResult opened =
            host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        std::ofstream(pattern) << host::ppdText(host::ppdSourceForPanel(*opened.panel).source);
        host::PpdReadResult read = host::readPpdFile(pattern);
        ::unlink(pattern);
        if (!read.ok()) {
            std::fprintf(stderr, "the press's PPD: %s\n", read.error.c_str());
            std::abort();
        }
        return read.ppd;
    }();
    return ppd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const host::PpdPrinter* ppd :
         {&pressPpd(), static_cast<const host::PpdPrinter*>(nullptr)}) {
        for (const auto& [key, value] : host::readJobOptionsString(text, ppd)) {
            if (!host::optionProblem(key, "").empty()) {
                std::fprintf(stderr, "a name that could not travel: %s\n", key.c_str());
                std::abort();
            }
        }
    }
    // The same bytes as one text value of a free-text option, as the pane sends it: all but
    // the PPD's own forms (its no-text choice and a "Custom." text, in any case) come back.
    const bool ppdForm =
        ::strcasecmp(text.c_str(), "None") == 0 || ::strncasecmp(text.c_str(), "Custom.", 7) == 0;
    if (text.find('\0') == std::string::npos && !ppdForm &&
        host::optionProblem("ImageUserAdjustName", text).empty()) {
        const auto back = host::readJobOptions({{"ImageUserAdjustName", text}}, &pressPpd());
        if (back.size() != 1 || back.begin()->second != text) {
            std::fprintf(stderr, "a pane's text read back differently: %s\n", text.c_str());
            std::abort();
        }
    }
    return 0;
}
