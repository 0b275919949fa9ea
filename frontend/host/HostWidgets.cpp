/*
 * Registers a factory that picks the widget for the host framework's own views, a slider or an
 * option control, and returns null for other views. The option control adds only an accessible
 * name to a plain container.
 */
#include "frontend/host/HostWidgets.h"

#include "frontend/ContainerWidget.h"
#include "frontend/Screen.h"
#include "frontend/host/SliderWidget.h"
#include "host/PPSPUIControl.h"
#include "host/SliderControl.h"

namespace frontend {

namespace {
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// A print-option control is a group: its label names it and its parts.
class OptionControlWidget : public ContainerWidget {
  public:
    OptionControlWidget(Screen& screen, PPSPUIControl& control, QWidget* parent)
        : ContainerWidget(screen, control, parent) {}

  protected:
    void syncOwn() override {
        // The cast holds because the constructor takes only this class of control, and sync()
        // returns before syncOwn() once the view is detached.
        auto& c = static_cast<PPSPUIControl&>(*kitView());
        QString title = QString::fromStdString(c.shownTitle());
        // An untitled control is named by its main keyword.
        setAccessibleName(title.isEmpty() ? QString::fromStdString(c.mainKeyword()) : title);
    }
};
}  // namespace

void addHostWidgets(Screen& screen) {
    screen.addFactory([](kit::NSView& view, Screen& s, QWidget* parent) -> ViewMirror* {
        if (auto* slider = dynamic_cast<host::SliderControl*>(&view))
            return new SliderWidget(s, *slider, parent);
        if (auto* control = dynamic_cast<PPSPUIControl*>(&view))
            return new OptionControlWidget(s, *control, parent);
        return nullptr;
    });
}

}  // namespace frontend
