#include "kit/appkit/NibClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "kit/appkit/AppKit.h"
#include "kit/appkit/NibValues.h"
#include "kit/appkit/NumberText.h"

namespace kit {

namespace detail {

namespace {
// The readers of a nib's values, on the text in place.
std::optional<bool> flagOf(std::string_view text) {
    if (text == "YES" || text == "true" || text == "1") return true;
    if (text == "NO" || text == "false" || text == "0") return false;
    return std::nullopt;
}

std::optional<long> integerOf(std::string_view text) {
    auto v = parseNumber(text);
    if (!v || *v != std::trunc(*v) || std::fabs(*v) > 9.0e15) return std::nullopt;
    return static_cast<long>(*v);
}

std::optional<NSColor> colorOf(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string space;
    in >> space;
    std::vector<double> c;
    std::string token;
    while (in >> token) {
        auto v = parseNumber(token);
        if (!v) return std::nullopt;
        c.push_back(*v);
    }
    if (space == "cmyk" && c.size() == 5) {
        return NSColor::colorWithDeviceCyan(c[0], c[1], c[2], c[3], c[4]);
    }
    if (space == "white" && c.size() == 2) return NSColor::colorWithDeviceWhite(c[0], c[1]);
    if (space == "rgb" && c.size() == 4) {
        return NSColor::colorWithDeviceRed(c[0], c[1], c[2], c[3]);
    }
    if (!c.empty()) return std::nullopt;
    if (space == "blackColor") return NSColor::blackColor();
    if (space == "whiteColor") return NSColor::whiteColor();
    if (space == "clearColor") return NSColor::clearColor();
    if (space == "secondarySelectedControlColor") return NSColor::secondarySelectedControlColor();
    if (space == "alternateSelectedControlColor") return NSColor::alternateSelectedControlColor();
    if (space == "selectedControlColor") return NSColor::selectedControlColor();
    if (space == "controlBackgroundColor") return NSColor::controlBackgroundColor();
    if (space == "textColor") return NSColor::textColor();
    return std::nullopt;
}
}  // namespace

std::optional<bool> parseFlag(const std::string& text) { return flagOf(text); }
std::optional<long> parseInteger(const std::string& text) { return integerOf(text); }
std::optional<NSColor> parseColor(const std::string& text) { return colorOf(text); }

}  // namespace detail

namespace {

using detail::colorOf;
using detail::flagOf;
using detail::integerOf;
using detail::parseNumber;

std::optional<NSButtonType> parseButtonType(std::string_view text) {
    static const std::pair<const char*, NSButtonType> names[] = {
        {"momentaryLight", NSButtonTypeMomentaryLight},
        {"pushOnPushOff", NSButtonTypePushOnPushOff},
        {"toggle", NSButtonTypeToggle},
        {"switch", NSButtonTypeSwitch},
        {"radio", NSButtonTypeRadio},
        {"momentaryChange", NSButtonTypeMomentaryChange},
        {"onOff", NSButtonTypeOnOff},
        {"momentaryPushIn", NSButtonTypeMomentaryPushIn},
    };
    for (const auto& [name, type] : names) {
        if (text == name) return type;
    }
    auto n = integerOf(text);
    if (n && *n >= 0 && *n <= 7) return static_cast<NSButtonType>(*n);
    return std::nullopt;
}

// Small adapters so that the table below reads as a list of properties.
template <class T>
void text(NibClassRegistry& r, const std::string& name, void (T::*set)(const std::string&)) {
    r.registerProperty<T>(name, [set](T& o, std::string_view v) {
        (o.*set)(std::string(v));
        return true;
    });
}

// A text the object keeps as it is given: no string is made on the way.
template <class T>
void text(NibClassRegistry& r, const std::string& name, void (T::*set)(std::string_view)) {
    r.registerProperty<T>(name, [set](T& o, std::string_view v) {
        (o.*set)(v);
        return true;
    });
}

template <class T>
void flag(NibClassRegistry& r, const std::string& name, void (T::*set)(bool)) {
    r.registerProperty<T>(name, [set](T& o, std::string_view v) {
        auto b = flagOf(v);
        if (!b) return false;
        (o.*set)(*b);
        return true;
    });
}

template <class T>
void number(NibClassRegistry& r, const std::string& name, void (T::*set)(double)) {
    r.registerProperty<T>(name, [set](T& o, std::string_view v) {
        auto d = parseNumber(v);
        if (!d) return false;
        (o.*set)(*d);
        return true;
    });
}

template <class T>
void color(NibClassRegistry& r, const std::string& name, void (T::*set)(const NSColor&)) {
    r.registerProperty<T>(name, [set](T& o, std::string_view v) {
        auto c = colorOf(v);
        if (!c) return false;
        (o.*set)(*c);
        return true;
    });
}

void registerKitProperties(NibClassRegistry& r) {
    // Windows, first: a window is no view, so its setters of the names views have too (frame,
    // identifier, title) are never the ones that apply to a view, and, tried last, they are not
    // tried in vain at every view of a nib.
    text<NSWindow>(r, "title", &NSWindow::setTitle);
    text<NSWindow>(r, "identifier", &NSWindow::setIdentifier);
    r.registerProperty<NSWindow>("frame", [](NSWindow& w, std::string_view s) {
        NSRect f;
        if (!NSRectFromString(s, f) || f.size.width < 0 || f.size.height < 0) return false;
        w.setFrame(f, false);
        return true;
    });

    // Views.
    r.registerProperty<NSView>("frame", [](NSView& v, std::string_view s) {
        NSRect f;
        if (!NSRectFromString(s, f)) return false;
        v.setFrame(f);
        return true;
    });
    r.registerProperty<NSView>("tag", [](NSView& v, std::string_view s) {
        auto n = integerOf(s);
        if (!n) return false;
        v.setTag(*n);
        return true;
    });
    flag<NSView>(r, "hidden", &NSView::setHidden);
    text<NSView>(r, "toolTip", &NSView::setToolTip);
    text<NSView>(r, "identifier", &NSView::setIdentifier);

    // Controls.
    flag<NSControl>(r, "enabled", &NSControl::setEnabled);
    text<NSControl>(r, "stringValue", &NSControl::setStringValue);
    number<NSControl>(r, "doubleValue", &NSControl::setDoubleValue);
    r.registerProperty<NSControl>("fontSize", [](NSControl& c, std::string_view s) {
        auto d = parseNumber(s);
        if (!d || *d <= 0) return false;
        c.setFont(NSFont::systemFontOfSize(*d));
        return true;
    });
    r.registerProperty<NSControl>("alignment", [](NSControl& c, std::string_view s) {
        auto n = integerOf(s);
        if (!n || *n < 0 || *n > 4) return false;
        c.setAlignment(static_cast<NSTextAlignment>(*n));
        return true;
    });

    // Boxes, image views, scroll views: registered before the buttons, so that a button's title
    // and image, which nibs set far more often, are tried first.
    text<NSBox>(r, "title", &NSBox::setTitle);
    color<NSBox>(r, "fillColor", &NSBox::setFillColor);
    r.registerProperty<NSImageView>("image", [](NSImageView& v, std::string_view s) {
        v.setImage(NSImage::imageNamed(std::string(s), v.frame().size));
        return true;
    });
    flag<NSScrollView>(r, "hasVerticalScroller", &NSScrollView::setHasVerticalScroller);
    flag<NSScrollView>(r, "hasHorizontalScroller", &NSScrollView::setHasHorizontalScroller);

    // Buttons.
    text<NSButton>(r, "title", &NSButton::setTitle);
    text<NSButton>(r, "alternateTitle", &NSButton::setAlternateTitle);
    text<NSButton>(r, "keyEquivalent", &NSButton::setKeyEquivalent);
    r.registerProperty<NSButton>("state", [](NSButton& b, std::string_view s) {
        auto n = integerOf(s);
        if (!n) return false;
        b.setState(*n);
        return true;
    });
    r.registerProperty<NSButton>("buttonType", [](NSButton& b, std::string_view s) {
        auto t = parseButtonType(s);
        if (!t) return false;
        b.setButtonType(*t);
        return true;
    });
    r.registerProperty<NSButton>("image", [](NSButton& b, std::string_view s) {
        b.setImage(NSImage::imageNamed(std::string(s), b.frame().size));
        return true;
    });

    // Text fields and combo boxes.
    flag<NSTextField>(r, "editable", &NSTextField::setEditable);
    flag<NSTextField>(r, "selectable", &NSTextField::setSelectable);
    flag<NSTextField>(r, "bezeled", &NSTextField::setBezeled);
    flag<NSTextField>(r, "drawsBackground", &NSTextField::setDrawsBackground);
    flag<NSTextField>(r, "sendsActionOnEndEditing", &NSTextField::setSendsActionOnEndEditing);
    flag<NSTextField>(r, "wraps", &NSTextField::setWraps);
    color<NSTextField>(r, "backgroundColor", &NSTextField::setBackgroundColor);
    color<NSTextField>(r, "textColor", &NSTextField::setTextColor);
    text<NSTextField>(r, "placeholderString", &NSTextField::setPlaceholderString);
    r.registerProperty<NSComboBox>("numberOfVisibleItems", [](NSComboBox& c, std::string_view s) {
        auto n = integerOf(s);
        if (!n || *n < 1) return false;
        c.setNumberOfVisibleItems(*n);
        return true;
    });

    // Pop-up buttons and tab views: the selection is applied after the items.
    r.registerProperty<NSPopUpButton>("selectedIndex", [](NSPopUpButton& p, std::string_view s) {
        auto n = integerOf(s);
        if (!n || *n < -1 || *n >= p.numberOfItems()) return false;
        p.selectItemAtIndex(*n);
        return true;
    });
    r.registerProperty<NSTabView>("selectedIndex", [](NSTabView& t, std::string_view s) {
        auto n = integerOf(s);
        if (!n || *n < 0 || *n >= t.numberOfTabViewItems()) return false;
        t.selectTabViewItemAtIndex(*n);
        return true;
    });
    r.registerProperty<NSTabView>("tabViewType", [](NSTabView& t, std::string_view s) {
        auto n = integerOf(s);
        if (!n || *n < 0 || *n > 6) return false;
        t.setTabViewType(static_cast<NSTabViewType>(*n));
        return true;
    });

    // Steppers.
    number<NSStepper>(r, "minValue", &NSStepper::setMinValue);
    number<NSStepper>(r, "maxValue", &NSStepper::setMaxValue);
    number<NSStepper>(r, "increment", &NSStepper::setIncrement);
    flag<NSStepper>(r, "valueWraps", &NSStepper::setValueWraps);
    flag<NSStepper>(r, "autorepeat", &NSStepper::setAutorepeat);

    // Tables.
    r.registerProperty<NSTableView>("rowHeight", [](NSTableView& t, std::string_view s) {
        auto d = parseNumber(s);
        if (!d || *d <= 0) return false;
        t.setRowHeight(*d);
        return true;
    });
    flag<NSTableView>(r, "allowsMultipleSelection", &NSTableView::setAllowsMultipleSelection);
    flag<NSTableView>(r, "allowsEmptySelection", &NSTableView::setAllowsEmptySelection);
}

}  // namespace

NibClassRegistry::NibClassRegistry() {
    // Room for the kit's own and a host's few, made once rather than grown step by step.
    _classes.reserve(32);
    _properties.reserve(64);
    registerClass<NSView>("NSView");
    registerClass<NSControl>("NSControl");
    registerClass<NSButton>("NSButton");
    registerClass<NSTextField>("NSTextField");
    registerClass<NSComboBox>("NSComboBox");
    registerClass<NSPopUpButton>("NSPopUpButton");
    registerClass<NSStepper>("NSStepper");
    registerClass<NSBox>("NSBox");
    registerClass<NSImageView>("NSImageView");
    registerClass<NSScrollView>("NSScrollView");
    registerClass<NSTabView>("NSTabView");
    registerClass<NSTableView>("NSTableView");
    registerClass<NSWindow>("NSWindow");
    registerKitProperties(*this);
}

NibClassRegistry& NibClassRegistry::shared() {
    // Never deleted, so objects destroyed at process exit can still use it, whatever the order of
    // their destruction.
    static NibClassRegistry* registry = new NibClassRegistry();  // lives as long as the process
    return *registry;
}

void NibClassRegistry::registerClass(const std::string& className, Factory factory) {
    // An assignment, so a host can put its own subclass behind a kit name such as "NSButton".
    // Objects made earlier keep their class.
    _classes[className] = std::move(factory);
}

bool NibClassRegistry::isRegistered(std::string_view className) const {
    return _classes.find(className) != _classes.end();
}

std::unique_ptr<NSObject> NibClassRegistry::create(std::string_view className) const {
    auto it = _classes.find(className);
    // An empty factory counts as registered but makes nothing; calling it would throw
    // std::bad_function_call. The caller sees the same null as for an unknown name.
    if (it == _classes.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> NibClassRegistry::classNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _classes) names.push_back(entry.first);
    // Sorted so that the answer does not hang on the order in which the table stores its entries.
    std::sort(names.begin(), names.end());
    return names;
}

void NibClassRegistry::registerProperty(const std::string& name, PropertySetter setter) {
    // Adds to the list and never replaces, unlike registerClass: the earlier setters still serve
    // the objects the new one does not apply to.
    _properties[name].push_back(std::move(setter));
}

NibClassRegistry::PropertyResult NibClassRegistry::setProperty(NSObject& object,
                                                               std::string_view name,
                                                               std::string_view value) const {
    auto it = _properties.find(name);
    if (it == _properties.end()) return PropertyResult::NotApplicable;
    for (auto s = it->second.rbegin(); s != it->second.rend(); ++s) {
        PropertyResult r = (*s)(object, value);
        if (r != PropertyResult::NotApplicable) return r;
    }
    return PropertyResult::NotApplicable;
}

}  // namespace kit
