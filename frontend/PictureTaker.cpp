#include "frontend/PictureTaker.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QWidget>

namespace frontend {

PictureTaker::PictureTaker(QString folder) : _folder(std::move(folder)) {}

QImage PictureTaker::picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool PictureTaker::takePictures() {
    if (!QDir().mkpath(_folder)) {
        _error = QStringLiteral("cannot make the folder %1").arg(_folder);
        return false;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow()) continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        QImage image = picture(*w);
        auto it = _last.find(w);
        if (it != _last.end() && it->second == image) continue;
        _last[w] = image;
        // A window's name (the kit window's identifier) reads the same in every language; a
        // window without one is named by its title, whose letters and digits of every script
        // stay ("001-印刷.png"), and whose other characters (slashes among them) become "-".
        QString name = w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        name.replace(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), QStringLiteral("-"));
        while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
        while (name.endsWith(QLatin1Char('-'))) name.chop(1);
        if (name.isEmpty()) name = QStringLiteral("window");
        QString file =
            QStringLiteral("%1/%2-%3.png").arg(_folder).arg(++_count, 3, 10, QChar('0')).arg(name);
        if (!image.save(file, "PNG")) {
            _error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        _written.push_back(file);
    }
    return true;
}

}  // namespace frontend
