/*
 * Writes a window, the print panel or a single view as indented text, with values, states and
 * colours. The describe functions create the string and its heading lines, then hand a view to
 * ViewTextWriter, which walks the tree and appends to that same string. There view() picks the
 * form for a type, and children() leads back to view() for what lies inside. Table cells are
 * actually drawn, into a recording context, to learn their colours.
 */
#include "sessions/ViewText.h"

#include <cmath>
#include <cstdio>
#include <string_view>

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
#include "kit/foundation/NSString.h"

namespace host {

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// A table of a few hundred spot colours would drown the rest; the selection is always shown.
constexpr kit::NSInteger kMostTableRows = 40;

// The text is written straight onto its end: each piece appended once, no line made apart.
void appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    out += text;
    out += '"';
}

// Reports the view's own hidden flag; being inside a hidden view is not marked here. Callers with
// no enabled state to tell pass true, which leaves "(disabled)" out.
void appendFlags(std::string& out, const kit::NSView& view, bool enabled) {
    if (!enabled) {
        out += " (disabled)";
    }
    if (view.isHidden()) {
        out += " (hidden)";
    }
}

// The view's identifier, " @name", where it has one.
void appendName(std::string& out, const kit::NSView& view) {
    if (!view.identifier().empty()) {
        out += " @";
        out += view.identifier();
    }
}

// Off and mixed are named; any other state reads as "on".
const char* stateText(kit::NSInteger state) {
    switch (state) {
        case kit::NSControlStateValueOff: return "off";
        case kit::NSControlStateValueMixed: return "mixed";
        default: return "on";
    }
}

void appendJoined(std::string& out, const std::vector<std::string>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out += " | ";
        out += items[i];
    }
}

// A swatch as the screen shows it: its sRGB form, "#RRGGBB". Device CMYK colours are colour
// managed by the kit, so a session can be checked for what a person would see.
void appendHexColor(std::string& out, const kit::NSColor& color) {
    const kit::NSColor shown = color.colorUsingColorSpace(kit::NSColorSpace::sRGBColorSpace());
    // Clamping before scaling keeps the result within two hex digits: 0.5 gives 127.5, rounded to
    // 128 and printed as 80, while 1.2 becomes 255, printed as FF.
    const auto byte = [](kit::CGFloat v) {
        return static_cast<unsigned>(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255));
    };
    // Room for "#", six digits and the final null; the clamp above keeps the text from being cut.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(shown.redComponent()),
                  byte(shown.greenComponent()), byte(shown.blueComponent()));
    out += text;
}

// A swatch goes before the text it belongs to, which is shown as it is.
void appendWithSwatch(std::string& out, const std::optional<kit::NSColor>& swatch,
                      const std::string& text) {
    if (swatch) {
        appendHexColor(out, *swatch);
        if (!text.empty()) out += ' ';
    }
    out += text;
}

// The solid colour that a table cell paints for a row (its background, or a swatch image
// beside its text); nothing for a cell that draws only text. The cell is prepared and drawn as
// the table draws an unselected row, into a context of its own.
std::optional<kit::NSColor> swatchOfCell(kit::NSTableView& table, kit::NSInteger columnIndex,
                                         kit::NSInteger row, const kit::ObjectValue& value) {
    kit::NSTableColumn* column = table.tableColumns()[static_cast<std::size_t>(columnIndex)];
    kit::NSCell* cell = column->dataCellForRow(row);
    if (cell == nullptr) return std::nullopt;
    // The cell belongs to the column and outlives this call, so its highlight is saved here and
    // put back after drawing.
    const bool wasHighlighted = cell->isHighlighted();
    cell->setObjectValue(value);
    cell->setHighlighted(false);
    // The delegate is called once the value and highlight are set, so that its changes for this
    // row come last and are what gets drawn.
    if (kit::NSTableViewDelegate* delegate = table.delegate()) {
        delegate->tableView(&table, cell, column, row);
    }
    // The context takes the table's orientation and is current only while the cell draws. Push and
    // pop must stay paired, or later drawing would land in this local object.
    kit::RecordingGraphicsContext drawing;
    drawing.setFlipped(table.isFlipped());
    kit::NSGraphicsContext::pushContext(&drawing);
    cell->drawWithFrame(table.frameOfCellAtColumn(columnIndex, row), &table);
    kit::NSGraphicsContext::popContext();
    cell->setHighlighted(wasHighlighted);
    // The first fill wins. An image counts by the first fill recorded inside it; an image without
    // one is passed over, as are other kinds of operation.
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
void appendComboItem(std::string& out, const kit::ObjectValue& item) {
    // Stays empty for an item without attributed text, without runs, or with no background on its
    // first run; the item is then written as plain text.
    std::optional<kit::NSColor> swatch;
    if (const kit::NSAttributedString* text = item.attributedString()) {
        if (!text->runs().empty()) swatch = text->runs().front().attributes().backgroundColor;
    }
    appendWithSwatch(out, swatch, item.stringValue());
}

// Appends the text of views to a string it does not own. An entry starts with startLine() and ends
// with a newline, and nested entries follow once their parent's line is finished.
class ViewTextWriter {
  public:
    explicit ViewTextWriter(std::string& out) : _out(out) {}

    // Writes one print option, for instance Quality [Mode] = "2", shows "Fine"  {Draft | Fine},
    // then its child options one level deeper. The subviews that make up the control are not
    // listed apart.
    void control(const PPSPUIControl& c, int indent) {
        std::string& out = startLine(indent);
        const std::string title = c.shownTitle();
        if (!title.empty()) {
            out += title;
            out += ' ';
        }
        out += '[';
        out += c.mainKeyword();
        out += ']';
        // An empty value prints as = "", which stays distinct from having no value.
        if (std::optional<std::string> value = c.getStringValue()) {
            out += " = ";
            appendQuoted(out, *value);
        } else {
            out += " = (no value)";
        }
        // What the control shows, where that is not simply the value.
        if (c.popUpButton() != nullptr) {
            out += ", shows ";
            appendQuoted(out, c.displayedValue());
            out += "  {";
            appendJoined(out, c.popUpButton()->itemTitles());
            out += '}';
        } else if (c.checkBox() != nullptr || c.slider() != nullptr) {
            out += ", shows ";
            out += c.displayedValue();
        }
        if (c.button() != nullptr) {
            out += "  [button ";
            appendQuoted(out, c.button()->title());
            out += ']';
        }
        appendFlags(out, c, c.isEnabled());
        out += '\n';
        for (PPSPUIControl* child : c.children()) {
            control(*child, indent + 1);
        }
    }

    // Writes a heading, the column titles and the rows. startLine() returns the same string that
    // out refers to, so writes through either continue one text.
    void table(kit::NSTableView& t, int indent) {
        const kit::NSInteger rows = t.numberOfRows();
        std::string& out = startLine(indent);
        out += "table";
        appendName(out, t);
        out += ": ";
        kit::appendInt(out, rows);
        out += " rows";
        const kit::NSInteger selected = t.selectedRow();
        // The table counts rows from 0 and gives a negative number for no selection; the text
        // counts from 1, as playSelect does.
        if (selected >= 0) {
            out += ", row ";
            kit::appendInt(out, selected + 1);
            out += " selected";
        }
        appendFlags(out, t, t.isEnabled());
        out += '\n';
        const std::vector<kit::NSTableColumn*> columns = t.tableColumns();
        startLine(indent + 1) += "columns: ";
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c != 0) out += " | ";
            const std::string title = columns[c]->title();
            out += title.empty() ? columns[c]->identifier() : title;
        }
        out += '\n';
        if (rows == 0) {
            // A selection dialog opens with the list it was given, often none: the user fetches
            // the current list with the dialog's update button, which a reader should learn.
            const kit::NSView* root = &t;
            // The button need not be near the table, so the search starts from the topmost view
            // above it.
            while (root->superview() != nullptr) {
                root = root->superview();
            }
            if (const auto* update =
                    dynamic_cast<const kit::NSButton*>(root->viewWithIdentifier("update"))) {
                startLine(indent + 1) += "(no rows until ";
                appendQuoted(out, update->title());
                out += " is pressed: it fetches the list)\n";
            }
        }
        kit::NSTableViewDataSource* source = t.dataSource();
        // Without a data source there are no cell values to ask for, so the text ends here.
        if (source == nullptr) {
            return;
        }
        for (kit::NSInteger row = 0; row < rows; ++row) {
            // With 300 rows and row 121 selected, rows 1 to 40 and row 121 are written. The loop
            // has to run on past the limit to reach such a selection.
            if (row >= kMostTableRows && row != selected) {
                continue;
            }
            startLine(indent + 1) += row == selected ? "> " : "  ";
            kit::appendInt(out, row + 1);
            out += ": ";
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (c != 0) out += " | ";
                // playSelect compares this same stringValue(), so the text printed for a cell,
                // without its swatch, can select the row unless it reads as a row number.
                const kit::ObjectValue value = source->tableView(&t, columns[c], row);
                appendWithSwatch(out, swatchOfCell(t, static_cast<kit::NSInteger>(c), row, value),
                                 value.stringValue());
            }
            out += '\n';
        }
        if (rows > kMostTableRows) {
            startLine(indent + 1) += '(';
            // Counts the rows beyond the first forty: 300 rows give 260.
            kit::appendInt(out, rows - kMostTableRows);
            out += " more rows)\n";
        }
    }

    // Picks the form by type, and the order of the tests matters: a pop-up is also a button and a
    // combo box also a text field, so the narrower type comes first. A print option is taken
    // before the others, since control() describes its parts itself.
    void view(const kit::NSView& v, int indent) {
        if (const auto* c = dynamic_cast<const PPSPUIControl*>(&v)) {
            control(*c, indent);
            return;
        }
        std::string& out = _out;
        if (const auto* tabs = dynamic_cast<const kit::NSTabView*>(&v)) {
            const std::vector<kit::NSTabViewItem*> items = tabs->tabViewItems();
            // Every page is written with its contents, selected or not, so a reader learns what
            // the other pages hold.
            for (std::size_t i = 0; i < items.size(); ++i) {
                const bool shown =
                    static_cast<kit::NSInteger>(i) == tabs->indexOfSelectedTabViewItem();
                startLine(indent) += "page ";
                kit::appendInt(out, static_cast<long long>(i) + 1);
                out += ' ';
                appendQuoted(out, items[i]->label());
                if (!items[i]->identifier().empty()) {
                    out += " @";
                    out += items[i]->identifier();
                }
                if (shown) out += " (shown)";
                // The hidden flag is the tab view's own, repeated on each page line; passing true
                // means no enabled state is told.
                appendFlags(out, v, true);
                out += '\n';
                if (items[i]->view() != nullptr) {
                    children(*items[i]->view(), indent + 1);
                }
            }
            return;
        }
        if (const auto* t = dynamic_cast<const kit::NSTableView*>(&v)) {
            // The data source and the cell drawing take a table that is not const, so table()
            // needs one too.
            table(const_cast<kit::NSTableView&>(*t), indent);
            return;
        }
        if (const auto* p = dynamic_cast<const kit::NSPopUpButton*>(&v)) {
            startLine(indent) += "pop-up";
            appendName(out, v);
            out += ": ";
            if (std::optional<std::string> title = p->titleOfSelectedItem()) {
                out += *title;
            } else {
                out += "(none)";
            }
            out += "  {";
            appendJoined(out, p->itemTitles());
            out += '}';
            appendFlags(out, v, p->isEnabled());
            out += '\n';
            return;
        }
        if (const auto* b = dynamic_cast<const kit::NSButton*>(&v)) {
            startLine(indent) += "button ";
            appendQuoted(out, b->title());
            appendName(out, v);
            switch (b->buttonType()) {
                // Button types that stay in a state show it; the rest are written without one.
                case kit::NSButtonTypeSwitch:
                case kit::NSButtonTypeRadio:
                case kit::NSButtonTypePushOnPushOff:
                case kit::NSButtonTypeToggle:
                case kit::NSButtonTypeOnOff:
                    out += ": ";
                    out += stateText(b->state());
                    break;
                default: break;
            }
            appendFlags(out, v, b->isEnabled());
            out += '\n';
            return;
        }
        if (const auto* combo = dynamic_cast<const kit::NSComboBox*>(&v)) {
            startLine(indent) += "combo box";
            appendName(out, v);
            out += ": ";
            appendQuoted(out, combo->stringValue());
            out += "  {";
            bool first = true;
            for (const kit::ObjectValue& item : combo->objectValues()) {
                // Joined here rather than by appendJoined(), because an item may need a swatch
                // before its text.
                if (!first) out += " | ";
                first = false;
                appendComboItem(out, item);
            }
            out += '}';
            appendFlags(out, v, combo->isEnabled());
            out += '\n';
            return;
        }
        if (const auto* f = dynamic_cast<const kit::NSTextField*>(&v)) {
            const std::string text = f->stringValue();
            // Three forms: an editable field, a colour swatch and plain text. A field that is not
            // editable, shows no colour and holds no text writes nothing.
            if (f->isEditable()) {
                startLine(indent) += "field";
                appendName(out, v);
                out += ": ";
                appendQuoted(out, text);
                appendFlags(out, v, f->isEnabled());
                out += '\n';
            } else if (f->drawsBackground() && f->backgroundColor()) {
                // A field that shows a colour (the editor's source and destination colours).
                startLine(indent) += "swatch";
                appendName(out, v);
                out += ": ";
                appendHexColor(out, *f->backgroundColor());
                if (!text.empty()) {
                    out += ' ';
                    appendQuoted(out, text);
                }
                appendFlags(out, v, true);
                out += '\n';
            } else if (!text.empty()) {
                startLine(indent) += "text ";
                appendQuoted(out, text);
                appendFlags(out, v, true);
                out += '\n';
            }
            return;
        }
        if (const auto* s = dynamic_cast<const kit::NSStepper*>(&v)) {
            valueLine("stepper", *s, s->objectValue(), s->isEnabled(), indent);
            return;
        }
        if (const auto* s = dynamic_cast<const SliderControl*>(&v)) {
            valueLine("slider", *s, s->objectValue(), s->isEnabled(), indent);
            return;
        }
        if (v.isHidden()) {
            // A hidden container gets a line of its own, because the views inside may carry no
            // hidden flag themselves; they follow one level deeper.
            startLine(indent) += "group";
            appendName(out, v);
            out += " (hidden)\n";
            children(v, indent + 1);
            return;
        }
        // A plain visible container leaves no trace: its contents take its own indentation.
        children(v, indent);
    }

    void children(const kit::NSView& v, int indent) {
        for (kit::NSView* subview : v.subviews()) {
            view(*subview, indent);
        }
    }

  private:
    // The output, a new line's indentation written.
    std::string& startLine(int indent) {
        // Two blanks a level, so indent 2 writes four. The indent must not be negative, since the
        // cast would turn it into a huge count.
        _out.append(static_cast<std::size_t>(indent) * 2, ' ');
        return _out;
    }

    // A control shown by its value alone ("stepper @name: 0.004").
    void valueLine(const char* kind, const kit::NSView& v, const kit::ObjectValue& value,
                   bool enabled, int indent) {
        std::string& out = startLine(indent);
        out += kind;
        appendName(out, v);
        out += ": ";
        out += value.stringValue();
        appendFlags(out, v, enabled);
        out += '\n';
    }

    // Refers to the caller's string, which must outlive the writer; the describe functions use a
    // writer within one statement.
    std::string& _out;
};

}  // namespace

// A null view gives an empty text; otherwise the outermost lines start at the given indent.
std::string describeView(const kit::NSView* view, int indent) {
    std::string out;
    if (view != nullptr) {
        ViewTextWriter(out).view(*view, indent);
    }
    return out;
}

// After the word "window" the heading has the form that windowName() gives; without a content view
// it is the whole text.
std::string describeWindow(const kit::NSWindow& window) {
    std::string out = "window ";
    appendQuoted(out, window.title());
    if (!window.identifier().empty()) {
        out += " [";
        out += window.identifier();
        out += ']';
    }
    out += '\n';
    if (window.contentView() != nullptr) {
        ViewTextWriter(out).view(*window.contentView(), 1);
    }
    return out;
}

// Lists the printer, then the host's panes, then the plug-in's pane, with the views of a pane one
// level below its heading.
std::string describePanel(const PrintPanel& panel) {
    std::string out = "printer ";
    appendQuoted(out, panel.printer().name);
    out += '\n';
    for (const HostPane& pane : panel.hostPanes()) {
        out += "pane ";
        appendQuoted(out, pane.name);
        out += " (host)\n";
        // A host pane's view is used without a test, so it must not be null. The plug-in's pane
        // may have no view and then shows its heading alone.
        ViewTextWriter(out).view(*pane.view, 1);
    }
    out += "pane ";
    appendQuoted(out, panel.paneName());
    out += " (plug-in)\n";
    if (panel.paneView() != nullptr) {
        ViewTextWriter(out).view(*panel.paneView(), 1);
    }
    return out;
}

}  // namespace host
