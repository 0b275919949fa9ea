/*
 * Writes a tab-separated list of the program's visible windows and controls to a file.
 * startControlList does this only if its environment variable names a path; a timer then has
 * listText build the whole list every 100 ms, and the file is written only when the text differs
 * from the last one saved. listText puts each window before its widgets, and rows and tabs right
 * after the widget that holds them. These lines all start with the window's id and give positions
 * in device pixels.
 */
#include "frontend/ControlList.h"

#include <cxxabi.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSaveFile>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace frontend {

namespace {

// Shown text wins over the accessible name, and the object name is the last resort; the result may
// be empty.
QString controlName(const QWidget& w) {
    if (auto* button = qobject_cast<const QAbstractButton*>(&w);
        button && !button->text().isEmpty())
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(&w); label && !label->text().isEmpty())
        return label->text();
    if (!w.accessibleName().isEmpty()) return w.accessibleName();
    return w.objectName();
}

// The widget's class: Qt's name, or the front end's own class for the widgets it makes.
QString className(const QWidget& w) {
    // The meta-object names the nearest class with Q_OBJECT. BoxWidget, which has none and derives
    // from QWidget directly, would show as QWidget, so its C++ name is demangled to
    // frontend::BoxWidget; ComboBoxWidget stays QComboBox.
    QString qt = QString::fromLatin1(w.metaObject()->className());
    if (qt != QLatin1String("QWidget")) return qt;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(w).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? QString::fromLatin1(name.get()) : qt;
}

// The ratio turns logical pixels into device pixels: at 1.5, x 100 becomes 150. The state field
// joins its parts with commas, as in "unchecked,disabled", or "-,focus" for a control that can't
// be checked.
QString line(const QWidget& w, WId id, const QString& kind, const QString& name) {
    qreal ratio = w.devicePixelRatioF();
    QPoint origin = w.mapToGlobal(QPoint(0, 0));
    QString state = QStringLiteral("-");
    if (auto* button = qobject_cast<const QAbstractButton*>(&w); button && button->isCheckable())
        state = button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (!w.isEnabled()) state += QStringLiteral(",disabled");
    if (w.hasFocus()) state += QStringLiteral(",focus");
    // Tabs and newlines separate fields and lines, so a name can't keep them.
    QString clean = name;
    clean.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
        .arg(id)
        .arg(kind, clean)
        .arg(qRound(origin.x() * ratio))
        .arg(qRound(origin.y() * ratio))
        .arg(qRound(w.width() * ratio))
        .arg(qRound(w.height() * ratio))
        .arg(state);
}

// The rows of a list (its first column) that show in its area, the current one "checked".
QString rowLines(const QAbstractItemView& view, WId id) {
    QString text;
    const QAbstractItemModel& model = *view.model();
    const QWidget& area = *view.viewport();
    const qreal ratio = area.devicePixelRatioF();
    for (int row = 0; row < model.rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model.index(row, 0, view.rootIndex());
        // Only the part inside the viewport is reported: a row at y -5, 20 high, gives y 0 and
        // height 15. Rows scrolled out of sight come out empty and are skipped.
        const QRect r = view.visualRect(index).intersected(area.rect());
        if (r.isEmpty()) continue;
        const QPoint origin = area.mapToGlobal(r.topLeft());
        QString name = index.data(Qt::DisplayRole).toString();
        name.replace(QLatin1Char('\t'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        text += QStringLiteral("%1\trow\t%2\t%3\t%4\t%5\t%6\t%7\n")
                    .arg(id)
                    .arg(name)
                    .arg(qRound(origin.x() * ratio))
                    .arg(qRound(origin.y() * ratio))
                    .arg(qRound(r.width() * ratio))
                    .arg(qRound(r.height() * ratio))
                    .arg(index == view.currentIndex() ? QStringLiteral("checked")
                                                      : QStringLiteral("unchecked"));
    }
    return text;
}

QString listText() {
    QString text;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() == Qt::ToolTip) continue;
        // internalWinId gives 0 for a window with no native handle yet, where winId would create
        // one.
        WId id = top->internalWinId();
        if (id == 0) continue;
        text += line(*top, id, QStringLiteral("window"), top->windowTitle());
        for (QWidget* w : top->findChildren<QWidget*>()) {
            // findChildren also finds dialogs parented to this window; they are skipped here
            // because topLevelWidgets lists them on their own.
            if (!w->isVisibleTo(top) || w->isWindow()) continue;
            text += line(*w, id, className(*w), controlName(*w));
            // Nor are a list's rows: each shown row has a line of its own, named by its text.
            // Only the lists the program makes: asking every view of Qt's print dialog where
            // its rows are moved that dialog as it grew.
            if (auto* list = qobject_cast<QListWidget*>(w)) text += rowLines(*list, id);
            // A tab bar's tabs are no widgets of their own.
            if (auto* bar = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < bar->count(); ++i) {
                    QRect r = bar->tabRect(i);
                    qreal ratio = bar->devicePixelRatioF();
                    QPoint origin = bar->mapToGlobal(r.topLeft());
                    text += QStringLiteral("%1\ttab\t%2\t%3\t%4\t%5\t%6\t%7\n")
                                .arg(id)
                                .arg(bar->tabText(i))
                                .arg(qRound(origin.x() * ratio))
                                .arg(qRound(origin.y() * ratio))
                                .arg(qRound(r.width() * ratio))
                                .arg(qRound(r.height() * ratio))
                                .arg(i == bar->currentIndex() ? QStringLiteral("checked")
                                                              : QStringLiteral("unchecked"));
                }
            }
        }
    }
    return text;
}

}  // namespace

void startControlList(QApplication& application) {
    const QString path = qEnvironmentVariable("COLORPANE_CONTROL_LIST");
    if (path.isEmpty()) return;
    auto* timer = new QTimer(&application);
    // Starts empty, so nothing is written until a window shows.
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, timer, [path, last] {
        QString text = listText();
        if (text == *last) return;
        // QSaveFile replaces the old file only at commit, so a reader finds a whole list. As last
        // changes only after a successful commit, a failed write is tried again at the next tick.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(text.toUtf8());
        if (file.commit()) *last = text;
    });
    timer->start(100);
}

}  // namespace frontend
