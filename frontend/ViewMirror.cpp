#include "frontend/ViewMirror.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include <QLabel>

#include "frontend/AccessibleNames.h"
#include "frontend/Geometry.h"
#include "frontend/Screen.h"
#include "kit/appkit/NSControl.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

ViewMirror::ViewMirror(Screen& screen, kit::NSView* view, QWidget* widget)
    : _screen(screen), _view(view), _widget(widget) {
    _screen.registerMirror(this);
}

ViewMirror::~ViewMirror() { _screen.forgetMirror(this); }

std::vector<kit::NSView*> ViewMirror::childViews() const {
    return _view != nullptr ? _view->subviews() : std::vector<kit::NSView*>{};
}

bool ViewMirror::fits(const kit::NSView& /*view*/) const { return true; }

void ViewMirror::sync() {
    if (_view == nullptr) return;
    _syncing = true;
    syncGeometry();
    _widget->setToolTip(QString::fromStdString(_view->toolTip()));
    if (auto* control = dynamic_cast<kit::NSControl*>(_view)) {
        _widget->setEnabled(control->isEnabled());
    }
    syncOwn();
    // What a person reads beside the control names it; a class that knows better (its own
    // title) has set its name in syncOwn.
    if (_widget->focusPolicy() != Qt::NoFocus) {
        QString name = QString::fromStdString(accessibleNameOf(*_view));
        if (!name.isEmpty() && _widget->accessibleName() != name) _widget->setAccessibleName(name);
        // On this system assistive technology reads a control's label through the label's
        // relation to it (its buddy).
        if (const kit::NSView* label = namingLabelOf(*_view)) {
            if (auto* l = qobject_cast<QLabel*>(_screen.widgetOf(label));
                l != nullptr && l->buddy() != _widget)
                l->setBuddy(_widget);
        }
    }
    // Hidden last: a widget shows once it is in place. A view its superview does not show (a
    // tab view's other pages) stays hidden too.
    bool shown = !_view->isHidden();
    if (kit::NSView* super = _view->superview(); shown && super != nullptr) {
        std::vector<kit::NSView*> siblings = super->subviews();
        shown = std::find(siblings.begin(), siblings.end(), _view) != siblings.end();
    }
    _widget->setVisible(shown);
    _syncing = false;
}

void ViewMirror::syncGeometry() {
    kit::NSView* superview = _view->superview();
    QRect r;
    if (superview == nullptr) {
        // A content view, or a view shown on its own: at the widget's origin.
        r = QRect(0, 0, static_cast<int>(std::lround(_view->frame().size.width)),
                  static_cast<int>(std::lround(_view->frame().size.height)));
    } else if (auto* scroll = dynamic_cast<kit::NSScrollView*>(superview);
               scroll != nullptr && scroll->documentView() == _view) {
        // The scroll area places its document; only the size is the kit's.
        QSize size(static_cast<int>(std::lround(_view->frame().size.width)),
                   static_cast<int>(std::lround(_view->frame().size.height)));
        // A document the kit made as high as its scroll view only to fill it (a table of few
        // rows) fills the area Qt shows, which is a little less: it does not scroll.
        if (_view->frame().size.height <= scroll->contentSize().height + 0.5 &&
            _widget->parentWidget() != nullptr) {
            size.setHeight(std::min(size.height(), _widget->parentWidget()->height()));
        }
        // A table is at least as high as its rows, so that the area scrolls to its last row
        // where the area shows less than the kit's room (its border and the column titles).
        if (auto* table = dynamic_cast<kit::NSTableView*>(_view)) {
            double rows = static_cast<double>(table->numberOfRows()) *
                          (table->rowHeight() + table->intercellSpacing().height);
            size.setHeight(std::max(size.height(), static_cast<int>(std::ceil(rows))));
        }
        if (_widget->size() != size) _widget->resize(size);
        return;
    } else {
        r = qtRect(_view->frame(), superview->frame().size.height, superview->isFlipped());
        QRect inside(0, 0, static_cast<int>(std::lround(superview->frame().size.width)),
                     static_cast<int>(std::lround(superview->frame().size.height)));
        if (!inside.contains(r) && !_reportedOutside && !_checkingOutside && !r.isEmpty()) {
            // Qt clips a child to its parent: what lies outside does not show. A dialog's code
            // often grows the window after its nib is loaded, in the same action: the frame is
            // judged once that action is over.
            _checkingOutside = true;
            QTimer::singleShot(0, _widget, [this] { reportIfOutside(); });
        }
    }
    if (_widget->geometry() != r) _widget->setGeometry(r);
}

void ViewMirror::reportIfOutside() {
    _checkingOutside = false;
    kit::NSView* superview = _view != nullptr ? _view->superview() : nullptr;
    if (superview == nullptr || _reportedOutside) return;
    QRect r = qtRect(_view->frame(), superview->frame().size.height, superview->isFlipped());
    QRect inside(0, 0, static_cast<int>(std::lround(superview->frame().size.width)),
                 static_cast<int>(std::lround(superview->frame().size.height)));
    if (inside.contains(r) || r.isEmpty()) return;
    _reportedOutside = true;
    std::ostringstream problem;
    const kit::NSRect& f = _view->frame();
    problem << "the frame " << f.origin.x << " " << f.origin.y << " " << f.size.width << " "
            << f.size.height << " of the view \"" << _view->identifier()
            << "\" lies outside its superview (" << superview->frame().size.width << " x "
            << superview->frame().size.height << "); the part outside is clipped";
    _screen.report(problem.str());
}

void ViewMirror::syncChildren() {
    if (_view == nullptr) return;
    QWidget* parent = childParent();
    std::vector<kit::NSView*> children = childViews();
    std::set<QWidget*> kept;
    for (kit::NSView* child : children) {
        ViewMirror* m = _screen.mirrorOf(child);
        if (m != nullptr && !m->fits(*child)) {
            delete m->qtWidget();
            m = nullptr;
        }
        if (m == nullptr) {
            m = _screen.makeMirror(*child, parent);
        } else if (m->qtWidget()->parentWidget() != parent) {
            m->qtWidget()->setParent(parent);
            m->sync();
        }
        kept.insert(m->qtWidget());
        // Later views lie above earlier ones, as in the kit.
        m->qtWidget()->raise();
    }
    // Views that left this one: their widgets leave too (they come back if the view does).
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w == nullptr || kept.count(w) != 0) continue;
        if (dynamic_cast<ViewMirror*>(w) != nullptr) {
            w->hide();
            w->setParent(nullptr);
        }
    }
}

}  // namespace frontend
