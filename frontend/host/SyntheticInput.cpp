#include "frontend/host/SyntheticInput.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QWidget>

// The window system's events are spontaneous; QEvent lets this one class mark them so.
class QSpontaneKeyEvent {
  public:
    static void setSpontaneous(QEvent* event) { event->setSpontaneous(); }
};

// Qt's GUI library: lets the window's shortcuts see a key press before the widget does, as a
// key from the keyboard goes.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace frontend::input {

namespace {

Qt::MouseButtons gButtons;
// Apart in time, so that two clicks never read as a double click.
ulong gTimestamp = 0;

void mouseEvent(QEvent::Type type, QWidget* widget, Qt::MouseButton button,
                Qt::KeyboardModifiers modifiers, QPoint at) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, gButtons,
                      modifiers & Qt::KeyboardModifierMask,
                      QPointingDevice::primaryPointingDevice());
    gTimestamp += 1000;
    event.setTimestamp(gTimestamp);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(widget, &event);
}

void keyEvent(QWidget* widget, bool press, int key, Qt::KeyboardModifiers modifiers,
              const QString& text) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&event);
    if (press &&
        qt_sendShortcutOverrideEvent(widget, event.timestamp(), key, modifiers, text, false, 1)) {
        return;
    }
    qApp->notify(widget, &event);
}

// The text a key types (lower case for letters, as without Shift); none for keys that type
// nothing.
QString textOf(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar('a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key));
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return QStringLiteral("\r");
        case Qt::Key_Backspace: return QStringLiteral("\b");
        case Qt::Key_Tab: return QStringLiteral("\t");
        case Qt::Key_Escape: return QString(QChar(0x1b));
        default: return {};
    }
}

void keyClickWithText(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const QString& text) {
    // The modifier keys go down first and up last, as a person's fingers do.
    const std::pair<Qt::KeyboardModifier, Qt::Key> held[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                             {Qt::ControlModifier, Qt::Key_Control},
                                                             {Qt::AltModifier, Qt::Key_Alt},
                                                             {Qt::MetaModifier, Qt::Key_Meta}};
    QPointer<QWidget> alive(widget);
    Qt::KeyboardModifiers down;
    for (const auto& [modifier, modifierKey] : held) {
        if (modifiers & modifier) {
            keyEvent(widget, true, modifierKey, down, {});
            down |= modifier;
        }
    }
    keyEvent(widget, true, key, modifiers, text);
    // Return in a dialog may close it, and its widgets with it.
    if (!alive) return;
    keyEvent(widget, false, key, modifiers, text);
    for (auto it = std::rbegin(held); it != std::rend(held) && alive; ++it) {
        if (modifiers & it->first) {
            keyEvent(widget, false, it->second, down, {});
            down &= ~it->first;
        }
    }
}

}  // namespace

void mousePress(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                QPoint at) {
    gButtons |= button;
    mouseEvent(QEvent::MouseButtonPress, widget, button, modifiers, at);
}

void mouseRelease(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                  QPoint at) {
    gButtons &= ~button;
    mouseEvent(QEvent::MouseButtonRelease, widget, button, modifiers, at);
}

void mouseClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                QPoint at) {
    QPointer<QWidget> alive(widget);
    mousePress(widget, button, modifiers, at);
    if (alive) {
        mouseRelease(widget, button, modifiers, at);
    } else {
        gButtons &= ~button;
    }
}

void mouseMove(QWidget* widget, QPoint at) {
    if (gButtons == Qt::NoButton) {
        QCursor::setPos(widget->mapToGlobal(at));
        QApplication::processEvents();
        return;
    }
    mouseEvent(QEvent::MouseMove, widget, Qt::NoButton, Qt::NoModifier, at);
}

void keyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    keyClickWithText(widget, key, modifiers, textOf(key));
}

void keyClick(QWidget* widget, char character) {
    const QChar c(character);
    const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
    keyClickWithText(widget, key, Qt::NoModifier, QString(c));
}

}  // namespace frontend::input
