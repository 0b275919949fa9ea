#include "frontend/PictureTaker.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace frontend {

PictureTaker::PictureTaker(QString folder) : _folder(std::move(folder)) {}

QImage PictureTaker::picture(QWidget& widget) {
    // One fixed format lets two pictures be compared by their pixels alone.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {

// A window's name in its pictures' file names: the kit window's identifier, which reads the
// same in every language, else its title, whose letters and digits of every script stay
// ("001-印刷.png") and whose other characters (slashes among them) become "-".
QString pictureName(const QWidget& w) {
    QString name = w.objectName().isEmpty() ? w.windowTitle() : w.objectName();
    name.replace(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]+")), QStringLiteral("-"));
    while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('-'))) name.chop(1);
    if (name.isEmpty()) name = QStringLiteral("window");
    return name;
}

// How many windows a window is opened over: 0 for one of its own, 1 for a dialog over it...
int ownerDepth(const QWidget& w) {
    int depth = 0;
    for (const QWindow* h = w.windowHandle(); h != nullptr && h->transientParent() != nullptr;
         h = h->transientParent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

bool PictureTaker::takePictures() {
    if (!QDir().mkpath(_folder)) {
        _error = QStringLiteral("cannot make the folder %1").arg(_folder);
        return false;
    }
    // Qt lists its top-level widgets in no fixed order. When one step changes several windows
    // (a dialog opened over the editor that it changes), a window is pictured before the
    // dialogs opened over it, and windows as deep by name, so that the pictures are numbered
    // the same way in every run.
    struct Shown {
        QWidget* window;
        int depth;
        QString name;
    };
    std::vector<Shown> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !w->isWindow()) continue;
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
        shown.push_back({w, ownerDepth(*w), pictureName(*w)});
    }
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.name < b.name;
    });
    for (Shown& s : shown) {
        QImage image = picture(*s.window);
        auto it = _last.find(s.window);
        if (it != _last.end() && it->second == image) continue;
        _last[s.window] = image;
        QString file = QStringLiteral("%1/%2-%3.png")
                           .arg(_folder)
                           .arg(++_count, 3, 10, QChar('0'))
                           .arg(s.name);
        if (!image.save(file, "PNG")) {
            _error = QStringLiteral("cannot write %1").arg(file);
            return false;
        }
        _written.push_back(file);
    }
    return true;
}

}  // namespace frontend
