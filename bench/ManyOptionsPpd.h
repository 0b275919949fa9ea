#pragma once

// The press's PPD as the host writes it, with `count` options more in a group of their own
// before the colour options' end (a queue of many devices), each a pick of `choices` choices
// (A, B, C, ...), A the default. The benches of PPD reading and of the print dialog on such a
// queue read the same file.

#include <string>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/PpdWriter.h"

namespace bench_support {

inline std::string pressPpdWithOptions(int count, int choices) {
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    std::string text = host::ppdText(host::ppdSourceForPanel(*opened.panel).source);
    std::string extra = "*OpenGroup: Extra/Extra\n";
    for (int i = 0; i < count; ++i) {
        const std::string k = "Extra" + std::to_string(i);
        extra.append("*OpenUI *").append(k).append("/Extra option ").append(std::to_string(i));
        extra.append(": PickOne\n*Default").append(k).append(": A\n");
        for (int c = 0; c < choices; ++c) {
            const char choice = static_cast<char>('A' + c);
            extra.append("*").append(k).append(" ").append(1, choice).append("/");
            extra.append(1, choice).append(": \"\"\n");
        }
        extra.append("*CloseUI: *").append(k).append("\n");
    }
    extra += "*CloseGroup: Extra\n";
    const std::string end = "*% End of the colour options";
    text.insert(text.find(end), extra);
    return text;
}

}  // namespace bench_support
