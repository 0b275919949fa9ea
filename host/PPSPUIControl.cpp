#include "host/PPSPUIControl.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

#include "host/SliderControl.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The store new controls belong to while a host builds a pane (main thread only, like every
// other part of the print dialog).
host::OptionStore* g_storeForNewControls = nullptr;

// Layout of one control (host/README.md): a row holding the label, the value part and the
// button, the children's rows below it. Every part takes the room its text needs within the
// control's own width; the minimums keep the value parts of a page roughly in one column.
constexpr double kRowHeight = 24;
constexpr double kMinLabelWidth = 180;
constexpr double kGap = 4;
constexpr double kMinPopUpWidth = 220;
constexpr double kMinButtonWidth = 100;
// The width of a control that has none of its own yet (made in code without a frame).
constexpr double kDefaultWidth = 508;
constexpr double kChildIndent = 20;
// Frames within half a point count as touching, not overlapping.
constexpr double kTolerance = 0.5;

double neededWidth(const kit::NSView* part) {
    return part != nullptr ? std::ceil(part->intrinsicContentSize().width) : 0;
}

const char* const kButtonSuffix = "_Button";

}  // namespace

PPSPUIControl::StoreScope::StoreScope(host::OptionStore* store) : _previous(g_storeForNewControls) {
    g_storeForNewControls = store;
}

PPSPUIControl::StoreScope::~StoreScope() { g_storeForNewControls = _previous; }

PPSPUIControl::PPSPUIControl(kit::NSRect frame) : PPSPUI() {
    setFrame(frame);
    bindToStore(g_storeForNewControls);
}

PPSPUIControl::~PPSPUIControl() {
    if (_store != nullptr) {
        _store->removeObserver(this);
    }
}

// --- Binding.

void PPSPUIControl::bindToStore(host::OptionStore* store) {
    if (store != _store) {
        if (_store != nullptr) {
            _store->removeObserver(this);
        }
        _store = store;
        if (_store != nullptr) {
            _store->addObserver(this);
        }
        _ownValue.reset();
    }
    for (PPSPUIControl* child : _children) {
        child->bindToStore(store);
    }
    showValue();
}

void PPSPUIControl::setMainKeyword(const std::string& keyword) {
    _mainKeyword = keyword;
    setIdentifier(keyword);
    showValue();
}

void PPSPUIControl::optionDidChange(const std::string& key) {
    if (key == _mainKeyword) {
        showValue();
    }
}

void PPSPUIControl::optionStoreWillClose() { _store = nullptr; }

// --- Description.

void PPSPUIControl::setControlDictionary(const kit::PropertyList* description,
                                         kit::NSBundle* pluginBundle) {
    _bundle = pluginBundle;
    if (description != nullptr) {
        apply(host::ControlDescription::read(*description), true);
    } else {
        // Without a description the control still lets the user see and type the option's
        // value, so a pane whose description file is missing stays usable.
        host::ControlDescription bare;
        bare.editable = true;
        apply(std::move(bare), false);
    }
}

void PPSPUIControl::apply(host::ControlDescription&& description, bool hasDescription,
                          bool laidOutByParent) {
    _description = std::move(description);
    _hasDescription = hasDescription;
    if (!_description.mainKeyword.empty()) {
        _mainKeyword = _description.mainKeyword;
        setIdentifier(_mainKeyword);
    }
    for (const std::string& problem : _description.problems) {
        kit::NSLog("### UI " + (_mainKeyword.empty() ? std::string("(no keyword)") : _mainKeyword) +
                   ": " + problem);
    }
    clearParts();

    using Kind = host::ControlDescription::Kind;
    std::string title = localized(_description.titleKey);
    if (_description.kind != Kind::CheckBox && !title.empty()) {
        auto label = std::make_unique<kit::NSTextField>();
        label->setEditable(false);
        label->setSelectable(false);
        label->setBezeled(false);
        // A check box shows the title itself; a label is its only other reader, and takes it.
        label->setObjectValue(kit::ObjectValue(std::exchange(title, std::string())));
        _label = static_cast<kit::NSTextField*>(addSubview(std::move(label)));
    }
    switch (_description.kind) {
        case Kind::PopUp: {
            auto popUp = std::make_unique<kit::NSPopUpButton>();
            popUp->setTarget(this);
            popUp->setAction(kit::Selector::make("popUpAction:", &PPSPUIControl::popUpAction));
            _popUp = static_cast<kit::NSPopUpButton*>(addSubview(std::move(popUp)));
            // The items' titles are localised here and handed on to the pop-up; their keys are
            // read where the description holds them.
            std::vector<std::string> titles;
            titles.reserve(_description.items.size());
            std::vector<LabelAndKey> entries;
            entries.reserve(_description.items.size());
            for (const host::ControlDescription::Item& item : _description.items) {
                titles.push_back(localized(item.labelKey));
                entries.emplace_back(&titles.back(), &item.key);
            }
            // The value is shown once the whole control is made, below.
            fillPopUp(entries, &titles);
            break;
        }
        case Kind::CheckBox: {
            auto box = std::make_unique<kit::NSButton>();
            box->setButtonType(kit::NSButtonTypeSwitch);
            box->setTitle(title);
            box->setTarget(this);
            box->setAction(kit::Selector::make("checkBoxAction:", &PPSPUIControl::checkBoxAction));
            _checkBox = static_cast<kit::NSButton*>(addSubview(std::move(box)));
            break;
        }
        case Kind::Slider: {
            auto slider = std::make_unique<host::SliderControl>();
            slider->setRange(_description.minimum, _description.maximum, _description.increment);
            slider->setTarget(this);
            slider->setAction(kit::Selector::make("sliderAction:", &PPSPUIControl::sliderAction));
            _slider = static_cast<host::SliderControl*>(addSubview(std::move(slider)));
            break;
        }
        case Kind::Text: {
            auto field = std::make_unique<kit::NSTextField>();
            field->setEditable(_description.editable);
            // A value the user cannot edit (a chosen profile's name) may be longer than its row
            // has room for: it shows shortened in the middle, so both the start and the end of
            // a name tell profiles apart, and the whole name is the field's tool tip.
            if (!_description.editable) field->setLineBreakMode(kit::NSLineBreakByTruncatingMiddle);
            field->setSendsActionOnEndEditing(true);
            field->setTarget(this);
            field->setAction(kit::Selector::make("textAction:", &PPSPUIControl::textAction));
            _textField = static_cast<kit::NSTextField*>(addSubview(std::move(field)));
            break;
        }
        case Kind::Group: break;
    }
    if (_description.buttonTitleKey) {
        auto button = std::make_unique<kit::NSButton>();
        button->setButtonType(kit::NSButtonTypeMomentaryPushIn);
        button->setTitle(localized(*_description.buttonTitleKey));
        button->setTarget(this);
        button->setAction(kit::Selector::make("buttonAction:", &PPSPUIControl::buttonAction));
        _button = static_cast<kit::NSButton*>(addSubview(std::move(button)));
    }
    // Each child's description moves into the child control that shows it: the child is its
    // only reader, and a copy would cost as much as reading it again.
    _children.reserve(_description.children.size());
    for (host::ControlDescription& childDescription : _description.children) {
        auto child = std::make_unique<PPSPUIControl>();
        child->_bundle = _bundle;
        child->bindToStore(_store);
        child->apply(std::move(childDescription), true, true);
        _children.push_back(static_cast<PPSPUIControl*>(addSubview(std::move(child))));
    }
    _description.children.clear();
    if (!laidOutByParent) {
        layOut();
    }
    if (_description.enabled) {
        setEnabled(*_description.enabled);
    } else {
        setEnabled(_enabled);  // the new parts take the control's state
    }
    if (_description.hidden) {
        setHidden(*_description.hidden);
    }
    if (_description.toolTipKey) {
        setToolTip(localized(*_description.toolTipKey));
    }
    showValue();
}

void PPSPUIControl::clearParts() {
    kit::NSView* parts[] = {_label, _popUp, _checkBox, _slider, _textField, _button};
    for (kit::NSView* part : parts) {
        if (part != nullptr) {
            part->removeFromSuperview();
        }
    }
    for (PPSPUIControl* child : _children) {
        child->removeFromSuperview();
    }
    _label = nullptr;
    _popUp = nullptr;
    _checkBox = nullptr;
    _slider = nullptr;
    _textField = nullptr;
    _button = nullptr;
    _children.clear();
    _entries.clear();
}

void PPSPUIControl::layOut() {
    const kit::NSRect before = frame();
    if (!_roomHeight) {
        // The nib's frame is the room the page gives the control; it never shrinks below it.
        _roomHeight = before.size.height;
    }
    const double width = before.size.width > 0 ? before.size.width : kDefaultWidth;
    double height = kRowHeight;
    for (PPSPUIControl* child : _children) {
        child->setFrameSize(
            kit::NSMakeSize(std::max(0.0, width - kChildIndent), child->frame().size.height));
        child->layOut();
        height += child->frame().size.height;
    }
    height = std::max(height, *_roomHeight);
    // The top edge stays where the nib put it; the control grows or shrinks downwards.
    const double top = before.origin.y + before.size.height;
    setFrame(kit::NSMakeRect(before.origin.x, top - height, width, height));

    const double rowY = height - kRowHeight;
    double right = width;
    if (_button != nullptr) {
        const double w = std::min(width, std::max(kMinButtonWidth, neededWidth(_button)));
        _button->setFrame(kit::NSMakeRect(width - w, rowY, w, kRowHeight));
        right = width - w - kGap;
    }
    double x = 0;
    if (_label != nullptr) {
        const double w = std::min(right, std::max(kMinLabelWidth, neededWidth(_label)));
        _label->setFrame(kit::NSMakeRect(0, rowY, w, kRowHeight));
        x = w + kGap;
    }
    const double room = std::max(0.0, right - x);
    if (_popUp != nullptr) {
        const double w = std::min(room, std::max(kMinPopUpWidth, neededWidth(_popUp)));
        _popUp->setFrame(kit::NSMakeRect(x, rowY, w, kRowHeight));
    }
    // A check box carries its own title; a slider and a text take the rest of the row, so the
    // slider's ends are the row's value column and its right edge.
    for (kit::NSView* part :
         {static_cast<kit::NSView*>(_checkBox), static_cast<kit::NSView*>(_slider),
          static_cast<kit::NSView*>(_textField)}) {
        if (part != nullptr) part->setFrame(kit::NSMakeRect(x, rowY, room, kRowHeight));
    }
    double y = rowY;
    for (PPSPUIControl* child : _children) {
        y -= child->frame().size.height;
        child->setFrameOrigin(kit::NSMakePoint(kChildIndent, y));
    }
    updateTextToolTip();
    flowSiblingsBelow(before);
}

void PPSPUIControl::updateTextToolTip() {
    if (_textField == nullptr) {
        return;
    }
    const bool fits = neededWidth(_textField) <= _textField->frame().size.width;
    _textField->setToolTip(fits ? toolTip() : _textField->stringValue());
}

void PPSPUIControl::flowSiblingsBelow(const kit::NSRect& before) {
    kit::NSView* parent = superview();
    const double delta = frame().size.height - before.size.height;
    if (parent == nullptr || parent->isFlipped() || delta == 0) {
        return;
    }
    // What stood below the control moves with its bottom edge, so a control that grows never
    // covers the ones after it. Views beside it stay.
    const double oldBottom = before.origin.y;
    for (kit::NSView* sibling : parent->subviews()) {
        if (sibling == this) {
            continue;
        }
        const kit::NSRect f = sibling->frame();
        if (f.origin.y + f.size.height <= oldBottom + kTolerance) {
            sibling->setFrameOrigin(kit::NSMakePoint(f.origin.x, f.origin.y - delta));
        }
    }
}

std::string PPSPUIControl::localized(const std::string& key) const {
    if (key.empty()) {
        return {};
    }
    return _bundle != nullptr ? _bundle->localizedStringForKey(key, "", "") : key;
}

void PPSPUIControl::updateControl() { showValue(); }

std::vector<PPSPUI*> PPSPUIControl::childControls() const {
    return std::vector<PPSPUI*>(_children.begin(), _children.end());
}

// --- Values.

std::optional<std::string> PPSPUIControl::getStringValue() const {
    if (const std::string* value = heldValue()) {
        return *value;
    }
    return std::nullopt;
}

const std::string* PPSPUIControl::heldValue() const {
    if (_store == nullptr) {
        return _ownValue ? &*_ownValue : nullptr;
    }
    if (_mainKeyword.empty()) {
        return nullptr;
    }
    return _store->find(_mainKeyword);
}

void PPSPUIControl::writeValue(const std::string& value) {
    if (_store != nullptr && !_mainKeyword.empty()) {
        // The store tells every control of this keyword, this one included.
        _store->setValue(_mainKeyword, value);
    } else if (_store == nullptr) {
        _ownValue = value;
    }
    showValue();
}

void PPSPUIControl::setStringValue(const std::string& value) { writeValue(value); }

void PPSPUIControl::userChanged(const std::string& value) {
    const std::string* before = heldValue();
    if (before != nullptr && *before == value) {
        showValue();
        return;
    }
    writeValue(value);
    if (!_mainKeyword.empty()) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(_mainKeyword, nullptr);
    }
}

std::string PPSPUIControl::sliderText(double value) const {
    if (_description.decimals == 0) {
        return kit::formatInt(std::llround(value));
    }
    return kit::formatDouble(value, _description.decimals);
}

void PPSPUIControl::showValue() {
    // Only read here: the parts are told of the value where the store holds it.
    const std::string* value = heldValue();
    if (_popUp != nullptr) {
        long index = kit::NSNotFoundIndex;
        if (value) {
            for (std::size_t i = 0; i < _entries.size(); ++i) {
                if (_entries[i].size() > 1 && _entries[i][1] == *value) {
                    index = static_cast<long>(i);
                    break;
                }
            }
        }
        _popUp->selectItemAtIndex(index);
    }
    if (_checkBox != nullptr) {
        kit::NSInteger state = kit::NSControlStateValueMixed;
        if (value && *value == _description.onValue) {
            state = kit::NSControlStateValueOn;
        } else if (value && *value == _description.offValue) {
            state = kit::NSControlStateValueOff;
        }
        _checkBox->setState(state);
    }
    if (_slider != nullptr) {
        std::optional<double> number;
        if (value) {
            number = kit::scanDouble(*value);
        }
        _slider->setDoubleValue(number.value_or(_slider->minValue()));
    }
    if (_textField != nullptr && !_textField->isEditing()) {
        // The value is shown again at every binding and update; a text already shown as it
        // is stays, tool tip and all.
        const kit::ObjectValue shown = _textField->objectValue();
        const std::string* text = shown.string();
        static const std::string kNoText;
        const std::string& wanted = value != nullptr ? *value : kNoText;
        if (text == nullptr || *text != wanted) {
            _textField->setStringValue(wanted);
            updateTextToolTip();
        }
    }
}

std::string PPSPUIControl::displayedValue() const {
    if (_popUp != nullptr) {
        return _popUp->titleOfSelectedItem().value_or("");
    }
    if (_checkBox != nullptr) {
        switch (_checkBox->state()) {
            case kit::NSControlStateValueOff: return "off";
            case kit::NSControlStateValueMixed: return "mixed";
            default: return "on";
        }
    }
    if (_slider != nullptr) {
        return sliderText(_slider->doubleValue());
    }
    if (_textField != nullptr) {
        return _textField->stringValue();
    }
    return {};
}

std::string PPSPUIControl::shownTitle() const {
    std::string title;
    if (_label != nullptr) {
        title = _label->stringValue();
    } else if (_checkBox != nullptr) {
        title = _checkBox->title();
    }
    while (!title.empty() && (title.back() == ':' || title.back() == ' ')) {
        title.pop_back();
    }
    return title;
}

// --- Pop-up list.

void PPSPUIControl::setPopupButtonArray(const std::vector<PopupEntry>& entries) {
    if (_popUp == nullptr) {
        return;
    }
    std::vector<LabelAndKey> given;
    given.reserve(entries.size());
    for (const PopupEntry& entry : entries) {
        if (entry.size() >= 2) {
            given.emplace_back(&entry[0], &entry[1]);
        }
    }
    fillPopUp(given);
    showValue();
}

void PPSPUIControl::fillPopUp(const std::vector<LabelAndKey>& entries,
                              std::vector<std::string>* labels) {
    // The pop-up lists each title once, at its last addition; the key of a title is that of
    // its last entry, so what is shown and what is written always agree. An entry without a
    // label shows its key.
    auto titleOf = [&entries](std::size_t i) -> const std::string& {
        const auto& [label, key] = entries[i];
        return label->empty() ? *key : *label;
    };
    // The entries' places sorted by title put each title's last entry at the end of its run:
    // a pop-up of many choices fills in time that grows with their number, not with its
    // square. The last places, put back in order, are the entries the pop-up shows, in the
    // order it lists them.
    std::vector<std::size_t> shown(entries.size());
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i] = i;
    std::sort(shown.begin(), shown.end(), [&titleOf](std::size_t a, std::size_t b) {
        const int c = titleOf(a).compare(titleOf(b));
        return c != 0 ? c < 0 : a < b;
    });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (k + 1 == shown.size() || titleOf(shown[k + 1]) != titleOf(shown[k]))
            shown[kept++] = shown[k];
    }
    shown.resize(kept);
    std::sort(shown.begin(), shown.end());

    std::vector<std::string> titles;
    titles.reserve(shown.size());
    _entries.clear();
    _entries.reserve(shown.size());
    for (const std::size_t i : shown) {
        // Built in place: a braced list would copy both texts once more on their way in.
        PopupEntry& entry = _entries.emplace_back();
        entry.reserve(2);
        entry.push_back(titleOf(i));
        entry.push_back(*entries[i].second);
        // A label the caller gives up goes to the pop-up as it is; each entry is shown once,
        // so no label is taken twice, and the entry above has copied it first.
        if (labels != nullptr && !(*labels)[i].empty()) {
            titles.push_back(std::move((*labels)[i]));
        } else {
            titles.push_back(entry[0]);
        }
    }
    _popUp->removeAllItems();
    _popUp->addItemsWithTitles(std::move(titles));
}

void PPSPUIControl::removePopupButtonArray(const std::vector<std::string>& values) {
    if (_popUp == nullptr) {
        return;
    }
    std::set<std::string> gone(values.begin(), values.end());
    for (std::size_t i = _entries.size(); i-- > 0;) {
        if (gone.count(_entries[i][1]) != 0) {
            _popUp->removeItemAtIndex(static_cast<long>(i));
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Removing the selected item moves the pop-up's selection; show the option as it is.
    showValue();
}

bool PPSPUIControl::updateWithPrintOption() {
    showValue();
    if (heldValue() == nullptr) {
        return false;
    }
    if (_popUp != nullptr) {
        return _popUp->indexOfSelectedItem() != kit::NSNotFoundIndex;
    }
    return true;
}

std::optional<std::string> PPSPUIControl::defaultValue() const {
    using Kind = host::ControlDescription::Kind;
    const std::optional<std::string>& given = _description.defaultValue;
    switch (_description.kind) {
        case Kind::PopUp:
            for (const PopupEntry& entry : _entries) {
                if (given && entry[1] == *given) {
                    return given;
                }
            }
            if (!_entries.empty()) {
                return _entries.front()[1];
            }
            return std::nullopt;
        case Kind::CheckBox: return given ? given : _description.offValue;
        case Kind::Slider:
            return given ? given : sliderText(_slider != nullptr ? _slider->minValue() : 0);
        case Kind::Text: return given ? given : std::string();
        case Kind::Group: return given;
    }
    return std::nullopt;
}

void PPSPUIControl::setDefault() {
    if (std::optional<std::string> value = defaultValue()) {
        writeValue(*value);
    }
}

// --- Enabled state and tool tips.

void PPSPUIControl::setEnabled(bool enabled) {
    _enabled = enabled;
    kit::NSControl* parts[] = {_label, _popUp, _checkBox, _slider, _textField, _button};
    for (kit::NSControl* part : parts) {
        if (part != nullptr) {
            part->setEnabled(enabled);
        }
    }
}

void PPSPUIControl::setToolTip(const std::string& toolTip) {
    PPSPUI::setToolTip(toolTip);
    kit::NSView* parts[] = {_label, _popUp, _checkBox, _slider, _textField, _button};
    for (kit::NSView* part : parts) {
        if (part != nullptr) {
            part->setToolTip(toolTip);
        }
    }
    updateTextToolTip();
}

// --- The user's actions.

bool PPSPUIControl::pickItem(long index) {
    if (_popUp == nullptr || index < 0 || index >= _popUp->numberOfItems()) {
        return false;
    }
    return _popUp->pickItemAtIndex(index);
}

bool PPSPUIControl::pickItemWithTitle(const std::string& title) {
    if (_popUp == nullptr) {
        return false;
    }
    return pickItem(_popUp->indexOfItemWithTitle(title));
}

bool PPSPUIControl::clickCheckBox() { return _checkBox != nullptr && _checkBox->performClick(); }

bool PPSPUIControl::moveSlider(double value) {
    return _slider != nullptr && _slider->moveTo(value);
}

bool PPSPUIControl::typeText(const std::string& text) {
    return _textField != nullptr && _textField->typeText(text) && _textField->commitEditing();
}

bool PPSPUIControl::pressButton() { return _button != nullptr && _button->performClick(); }

void PPSPUIControl::popUpAction(kit::NSObject*) {
    long index = _popUp->indexOfSelectedItem();
    if (index < 0 || static_cast<std::size_t>(index) >= _entries.size()) {
        return;
    }
    userChanged(_entries[static_cast<std::size_t>(index)][1]);
}

void PPSPUIControl::checkBoxAction(kit::NSObject*) {
    // The box has toggled its state before the action arrives. From the mixed state (no value,
    // or one that is neither on nor off) a click turns the option on.
    const std::string* before = heldValue();
    bool wasMixed =
        !before || (*before != _description.onValue && *before != _description.offValue);
    bool on = wasMixed || _checkBox->state() != kit::NSControlStateValueOff;
    userChanged(on ? _description.onValue : _description.offValue);
}

void PPSPUIControl::sliderAction(kit::NSObject*) {
    userChanged(sliderText(_slider->doubleValue()));
}

void PPSPUIControl::textAction(kit::NSObject*) {
    userChanged(_textField->stringValue());
    updateTextToolTip();
}

void PPSPUIControl::buttonAction(kit::NSObject*) {
    if (!_mainKeyword.empty()) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(
            _mainKeyword + kButtonSuffix, nullptr);
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
