#pragma once

#include <optional>
#include <string>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSControl.h"
#include "kit/appkit/NSParagraphStyle.h"

namespace kit {

// A text field: a label (not editable) or an entry field. Its object value is its text (a
// string or an attributed string).
//
// Editing, as a person does it: typeText puts the typed text in place of the field's text and
// leaves the field editing (it becomes its window's first responder); commitEditing is Return:
// editing ends and the action is sent. Editing also ends when the window's first responder
// changes (makeFirstResponder, nullptr included); the action is then sent only when the field
// sends its action on end editing.
class NSTextField : public NSControl {
  public:
    explicit NSTextField(NSRect frame = NSZeroRect);

    bool isEditable() const { return _editable; }
    void setEditable(bool editable) {
        _editable = editable;
        noteChanged();
    }
    bool isSelectable() const { return _selectable || _editable; }
    void setSelectable(bool selectable) {
        _selectable = selectable;
        noteChanged();
    }
    bool isBezeled() const { return _bezeled; }
    void setBezeled(bool bezeled) {
        _bezeled = bezeled;
        noteChanged();
    }

    // Nothing: the field draws no background.
    const std::optional<NSColor>& backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const NSColor& color) {
        _backgroundColor = color;
        noteChanged();
    }
    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool d) {
        _drawsBackground = d;
        noteChanged();
    }
    const NSColor& textColor() const { return _textColor; }
    void setTextColor(const NSColor& c) {
        _textColor = c;
        noteChanged();
    }
    const std::string& placeholderString() const { return _placeholder; }
    void setPlaceholderString(const std::string& p) {
        _placeholder = p;
        noteChanged();
    }

    bool sendsActionOnEndEditing() const { return _sendsActionOnEndEditing; }
    void setSendsActionOnEndEditing(bool s) { _sendsActionOnEndEditing = s; }

    // The user types: false, and nothing changes, when the field is disabled, hidden or not
    // editable.
    virtual bool typeText(const std::string& text);
    // Return: ends editing and sends the action. False when the field was not editable.
    virtual bool commitEditing();
    bool isEditing() const { return _editing; }
    // Ends editing without Return (the window's first responder moved); sends the action when
    // the field sends on end editing. Called by the window.
    void endEditing();

    bool acceptsFirstResponder() const override { return isSelectable() && isEnabled(); }
    bool resignFirstResponder() override;

    // Whether the text wraps onto further lines within the field's width (alerts, comments);
    // a field that does not wrap shows one line.
    bool wraps() const { return _wraps; }
    void setWraps(bool wraps) { _wraps = wraps; }
    // How a line wider than the field shows when it does not wrap: cut off at the field's edge
    // (clipping, the default), or shortened with an ellipsis at its head, middle or tail, so
    // that a person sees that more is there.
    NSLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode) { _lineBreakMode = mode; }

    // One line of the text (or of the placeholder, when there is no text) with the cell's
    // margins, and the bezel's when the field is bezeled. A wrapping field has no intrinsic
    // width; its height is that of its text wrapped in its width.
    NSSize intrinsicContentSize() const override;
    // The text as it shows: the string value, or the plain text of an attributed one.
    std::string shownText() const;

    void drawRect(const NSRect& dirtyRect) override;

  protected:
    // Told when the user's typing has changed the text (combo boxes drop their selection).
    virtual void textDidChange() {}

  private:
    bool _editable = true;
    bool _selectable = true;
    bool _bezeled = true;
    std::optional<NSColor> _backgroundColor;
    bool _drawsBackground = false;
    NSColor _textColor = NSColor::blackColor();
    std::string _placeholder;
    bool _sendsActionOnEndEditing = false;
    bool _editing = false;
    bool _wraps = false;
    NSLineBreakMode _lineBreakMode = NSLineBreakByClipping;
};

}  // namespace kit
