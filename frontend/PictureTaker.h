#pragma once

#include <QImage>
#include <QString>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace frontend {

// Writes a PNG of every window on the screen whose picture changed since the last one taken:
// `<folder>/<number>-<window>.png`, the number counting the pictures from 001, the window
// named by its object name (a kit window's identifier), else its title (its letters and digits
// of every script, anything else a dash: "001-印刷.png"). Windows are Qt's top-level widgets
// that show, pictured in one step a window before the dialogs opened over it, then by name.
class PictureTaker {
  public:
    explicit PictureTaker(QString folder);

    // False, with the reason in error(), when the folder cannot be made or a file written.
    bool takePictures();
    const std::vector<QString>& written() const { return _written; }
    const QString& error() const { return _error; }

    // A picture of a widget as it shows now (children included).
    static QImage picture(QWidget& widget);

  private:
    QString _folder;
    int _count = 0;
    std::map<const QWidget*, QImage> _last;
    std::vector<QString> _written;
    QString _error;
};

}  // namespace frontend
