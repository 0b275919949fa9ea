#include "sessions/ViewText.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "host/SliderControl.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSColorSpace.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSTableViewDelegate.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/RecordingGraphicsContext.h"

namespace host {

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// A table of a few hundred spot colours would drown the rest; the selection is always shown.
constexpr kit::NSInteger kMostTableRows = 40;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string flags(const kit::NSView& view, bool enabled) {
    std::string out;
    if (!enabled) {
        out += " (disabled)";
    }
    if (view.isHidden()) {
        out += " (hidden)";
    }
    return out;
}

std::string stateText(kit::NSInteger state) {
    switch (state) {
        case kit::NSControlStateValueOff: return "off";
        case kit::NSControlStateValueMixed: return "mixed";
        default: return "on";
    }
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? " | " : "") + items[i];
    }
    return out;
}

// A swatch as the screen shows it: its sRGB form, "#RRGGBB". Device CMYK colours are colour
// managed by the kit, so a session can be checked for what a person would see.
std::string hexColor(const kit::NSColor& color) {
    const kit::NSColor shown = color.colorUsingColorSpace(kit::NSColorSpace::sRGBColorSpace());
    const auto byte = [](kit::CGFloat v) {
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(shown.redComponent()),
                  byte(shown.greenComponent()), byte(shown.blueComponent()));
    return text;
}

// A swatch goes before the text it belongs to, which is shown as it is.
std::string withSwatch(const std::optional<kit::NSColor>& swatch, const std::string& text) {
    if (!swatch) return text;
    return text.empty() ? hexColor(*swatch) : hexColor(*swatch) + " " + text;
}

// The solid colour that a table cell paints for a row (its background, or a swatch image
// beside its text); nothing for a cell that draws only text. The cell is prepared and drawn as
// the table draws an unselected row, into a context of its own.
std::optional<kit::NSColor> swatchOfCell(kit::NSTableView& table, kit::NSInteger columnIndex,
                                         kit::NSInteger row, const kit::ObjectValue& value) {
    kit::NSTableColumn* column = table.tableColumns()[static_cast<std::size_t>(columnIndex)];
    kit::NSCell* cell = column->dataCellForRow(row);
    if (cell == nullptr) return std::nullopt;
    const bool wasHighlighted = cell->isHighlighted();
    cell->setObjectValue(value);
    cell->setHighlighted(false);
    if (kit::NSTableViewDelegate* delegate = table.delegate()) {
        delegate->tableView(&table, cell, column, row);
    }
    kit::RecordingGraphicsContext drawing;
    drawing.setFlipped(table.isFlipped());
    kit::NSGraphicsContext::pushContext(&drawing);
    cell->drawWithFrame(table.frameOfCellAtColumn(columnIndex, row), &table);
    kit::NSGraphicsContext::popContext();
    cell->setHighlighted(wasHighlighted);
    for (const kit::RecordingGraphicsContext::Operation& op : drawing.operations()) {
        if (op.kind == kit::RecordingGraphicsContext::Operation::Kind::Fill) return op.color;
        if (op.kind == kit::RecordingGraphicsContext::Operation::Kind::Composite) {
            for (const auto& inside : op.imageContents) {
                if (inside.kind == kit::RecordingGraphicsContext::Operation::Kind::Fill) {
                    return inside.color;
                }
            }
        }
    }
    return std::nullopt;
}

// A combo box item shows a swatch where its first run draws a background (a library item).
std::string comboItemText(const kit::ObjectValue& item) {
    std::optional<kit::NSColor> swatch;
    if (const kit::NSAttributedString* text = item.attributedString()) {
        if (!text->runs().empty()) swatch = text->runs().front().attributes().backgroundColor;
    }
    return withSwatch(swatch, item.stringValue());
}

class ViewTextWriter {
  public:
    explicit ViewTextWriter(std::ostringstream& out) : _out(out) {}

    void line(int indent, const std::string& text) {
        _out << std::string(static_cast<std::size_t>(indent) * 2, ' ') << text << "\n";
    }

    void control(const PPSPUIControl& c, int indent) {
        std::string title = c.shownTitle();
        std::string text =
            (title.empty() ? std::string() : title + " ") + "[" + c.mainKeyword() + "]";
        std::optional<std::string> value = c.getStringValue();
        text += value ? " = " + quoted(*value) : " = (no value)";
        // What the control shows, where that is not simply the value.
        if (c.popUpButton() != nullptr) {
            text += ", shows " + quoted(c.displayedValue()) + "  {" +
                    joined(c.popUpButton()->itemTitles()) + "}";
        } else if (c.checkBox() != nullptr || c.slider() != nullptr) {
            text += ", shows " + c.displayedValue();
        }
        if (c.button() != nullptr) {
            text += "  [button " + quoted(c.button()->title()) + "]";
        }
        line(indent, text + flags(c, c.isEnabled()));
        for (PPSPUIControl* child : c.children()) {
            control(*child, indent + 1);
        }
    }

    void table(kit::NSTableView& t, int indent) {
        kit::NSInteger rows = t.numberOfRows();
        std::string text = "table" + name(t);
        text += ": " + std::to_string(rows) + " rows";
        kit::NSInteger selected = t.selectedRow();
        if (selected >= 0) {
            text += ", row " + std::to_string(selected + 1) + " selected";
        }
        line(indent, text + flags(t, t.isEnabled()));
        std::vector<std::string> headers;
        for (kit::NSTableColumn* column : t.tableColumns()) {
            headers.push_back(column->title().empty() ? column->identifier() : column->title());
        }
        line(indent + 1, "columns: " + joined(headers));
        if (rows == 0) {
            // A selection dialog opens with the list it was given, often none: the user fetches
            // the current list with the dialog's update button, which a reader should learn.
            const kit::NSView* root = &t;
            while (root->superview() != nullptr) {
                root = root->superview();
            }
            if (const auto* update =
                    dynamic_cast<const kit::NSButton*>(root->viewWithIdentifier("update"))) {
                line(indent + 1, "(no rows until " + quoted(update->title()) +
                                     " is pressed: it fetches the list)");
            }
        }
        kit::NSTableViewDataSource* source = t.dataSource();
        if (source == nullptr) {
            return;
        }
        for (kit::NSInteger row = 0; row < rows; ++row) {
            if (row >= kMostTableRows && row != selected) {
                continue;
            }
            std::vector<std::string> cells;
            const std::vector<kit::NSTableColumn*> columns = t.tableColumns();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const kit::ObjectValue value = source->tableView(&t, columns[c], row);
                cells.push_back(
                    withSwatch(swatchOfCell(t, static_cast<kit::NSInteger>(c), row, value),
                               value.stringValue()));
            }
            line(indent + 1, std::string(row == selected ? "> " : "  ") + std::to_string(row + 1) +
                                 ": " + joined(cells));
        }
        if (rows > kMostTableRows) {
            line(indent + 1, "(" + std::to_string(rows - kMostTableRows) + " more rows)");
        }
    }

    void view(const kit::NSView& v, int indent) {
        if (const auto* c = dynamic_cast<const PPSPUIControl*>(&v)) {
            control(*c, indent);
            return;
        }
        if (const auto* tabs = dynamic_cast<const kit::NSTabView*>(&v)) {
            std::vector<kit::NSTabViewItem*> items = tabs->tabViewItems();
            for (std::size_t i = 0; i < items.size(); ++i) {
                bool shown = static_cast<kit::NSInteger>(i) == tabs->indexOfSelectedTabViewItem();
                std::string id =
                    items[i]->identifier().empty() ? std::string() : " @" + items[i]->identifier();
                line(indent, "page " + std::to_string(i + 1) + " " + quoted(items[i]->label()) +
                                 id + (shown ? " (shown)" : "") + flags(v, true));
                if (items[i]->view() != nullptr) {
                    children(*items[i]->view(), indent + 1);
                }
            }
            return;
        }
        if (const auto* t = dynamic_cast<const kit::NSTableView*>(&v)) {
            table(const_cast<kit::NSTableView&>(*t), indent);
            return;
        }
        if (const auto* p = dynamic_cast<const kit::NSPopUpButton*>(&v)) {
            line(indent, "pop-up" + name(v) + ": " + p->titleOfSelectedItem().value_or("(none)") +
                             "  {" + joined(p->itemTitles()) + "}" + flags(v, p->isEnabled()));
            return;
        }
        if (const auto* b = dynamic_cast<const kit::NSButton*>(&v)) {
            std::string text = "button " + quoted(b->title()) + name(v);
            switch (b->buttonType()) {
                case kit::NSButtonTypeSwitch:
                case kit::NSButtonTypeRadio:
                case kit::NSButtonTypePushOnPushOff:
                case kit::NSButtonTypeToggle:
                case kit::NSButtonTypeOnOff: text += ": " + stateText(b->state()); break;
                default: break;
            }
            line(indent, text + flags(v, b->isEnabled()));
            return;
        }
        if (const auto* combo = dynamic_cast<const kit::NSComboBox*>(&v)) {
            std::vector<std::string> items;
            for (const kit::ObjectValue& item : combo->objectValues()) {
                items.push_back(comboItemText(item));
            }
            line(indent, "combo box" + name(v) + ": " + quoted(combo->stringValue()) + "  {" +
                             joined(items) + "}" + flags(v, combo->isEnabled()));
            return;
        }
        if (const auto* f = dynamic_cast<const kit::NSTextField*>(&v)) {
            if (f->isEditable()) {
                line(indent, "field" + name(v) + ": " + quoted(f->stringValue()) +
                                 flags(v, f->isEnabled()));
            } else if (f->drawsBackground() && f->backgroundColor()) {
                // A field that shows a colour (the editor's source and destination colours).
                const std::string text = f->stringValue();
                line(indent, "swatch" + name(v) + ": " + hexColor(*f->backgroundColor()) +
                                 (text.empty() ? std::string() : " " + quoted(text)) +
                                 flags(v, true));
            } else if (!f->stringValue().empty()) {
                line(indent, "text " + quoted(f->stringValue()) + flags(v, true));
            }
            return;
        }
        if (const auto* s = dynamic_cast<const kit::NSStepper*>(&v)) {
            line(indent, "stepper" + name(v) + ": " + s->objectValue().stringValue() +
                             flags(v, s->isEnabled()));
            return;
        }
        if (const auto* s = dynamic_cast<const SliderControl*>(&v)) {
            line(indent, "slider" + name(v) + ": " + s->objectValue().stringValue() +
                             flags(v, s->isEnabled()));
            return;
        }
        if (v.isHidden()) {
            line(indent, "group" + name(v) + " (hidden)");
            children(v, indent + 1);
            return;
        }
        children(v, indent);
    }

    void children(const kit::NSView& v, int indent) {
        for (kit::NSView* subview : v.subviews()) {
            view(*subview, indent);
        }
    }

  private:
    static std::string name(const kit::NSView& v) {
        return v.identifier().empty() ? std::string() : " @" + v.identifier();
    }

    std::ostringstream& _out;
};

}  // namespace

std::string describeView(const kit::NSView* view, int indent) {
    std::ostringstream out;
    if (view != nullptr) {
        ViewTextWriter(out).view(*view, indent);
    }
    return out.str();
}

std::string describeWindow(const kit::NSWindow& window) {
    std::ostringstream out;
    out << "window " << quoted(window.title());
    if (!window.identifier().empty()) {
        out << " [" << window.identifier() << "]";
    }
    out << "\n";
    if (window.contentView() != nullptr) {
        ViewTextWriter(out).view(*window.contentView(), 1);
    }
    return out.str();
}

std::string describePanel(const PrintPanel& panel) {
    std::ostringstream out;
    out << "printer " << quoted(panel.printer().name) << "\n";
    for (const HostPane& pane : panel.hostPanes()) {
        out << "pane " << quoted(pane.name) << " (host)\n";
        ViewTextWriter(out).view(*pane.view, 1);
    }
    out << "pane " << quoted(panel.paneName()) << " (plug-in)\n";
    if (panel.paneView() != nullptr) {
        ViewTextWriter(out).view(*panel.paneView(), 1);
    }
    return out.str();
}

}  // namespace host
