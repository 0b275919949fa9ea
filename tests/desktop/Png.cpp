// Kept apart from the X headers, whose macros clash with Qt's.
#include <QImage>

#include "tests/desktop/Desktop.h"

namespace desktop_test {

bool writePng(const std::string& path, int width, int height, const std::vector<unsigned>& pixels) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = 0xff000000u | pixels[std::size_t(y) * width + x];
    }
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace desktop_test
