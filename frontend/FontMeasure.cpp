/*
 * Installs a callback that looks up cached Qt metrics for a kit font and answers with the text's
 * size.
 */
#include "frontend/FontMeasure.h"

#include <QFontMetricsF>
#include <QString>
#include <map>
#include <utility>

#include "frontend/Fonts.h"
#include "kit/appkit/NSStringDrawing.h"

namespace frontend {

void installFontMeasure() {
    kit::NSStringDrawing::setMeasurer([](std::string_view text, const kit::NSFont& font) {
        // Metrics are made once a font: layouts measure many texts in few fonts.
        static std::map<std::pair<std::string, double>, QFontMetricsF> metrics;
        // Name and size are all that qtFont reads, so fonts with equal keys can share metrics.
        auto key = std::make_pair(font.fontName(), font.pointSize());
        auto it = metrics.find(key);
        if (it == metrics.end()) it = metrics.emplace(key, QFontMetricsF(qtFont(font))).first;
        QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // The height is the font's and ignores the text: an empty string is zero wide but still
        // one line high.
        return kit::NSMakeSize(it->second.horizontalAdvance(s), it->second.height());
    });
}

void removeFontMeasure() { kit::NSStringDrawing::setMeasurer(nullptr); }

}  // namespace frontend
