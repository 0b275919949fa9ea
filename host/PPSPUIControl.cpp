#include "host/PPSPUIControl.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "host/SliderControl.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The store new controls belong to while a host builds a pane (main thread only, like every
// other part of the print dialog).
host::OptionStore* g_storeForNewControls = nullptr;

// Layout of one control's row; a front end may lay the parts out as it likes, these frames only
// keep the parts apart and in reading order.
constexpr double kRowHeight = 24;
constexpr double kLabelWidth = 180;
constexpr double kValueX = 184;
constexpr double kValueWidth = 220;
constexpr double kButtonX = 408;
constexpr double kButtonWidth = 100;
constexpr double kRowWidth = 508;
constexpr double kChildIndent = 20;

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
        apply(bare, false);
    }
}

void PPSPUIControl::apply(const host::ControlDescription& description, bool hasDescription) {
    _description = description;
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
        label->setStringValue(title);
        _label = static_cast<kit::NSTextField*>(addSubview(std::move(label)));
    }
    switch (_description.kind) {
        case Kind::PopUp: {
            auto popUp = std::make_unique<kit::NSPopUpButton>();
            popUp->setTarget(this);
            popUp->setAction(kit::Selector::make("popUpAction:", &PPSPUIControl::popUpAction));
            _popUp = static_cast<kit::NSPopUpButton*>(addSubview(std::move(popUp)));
            std::vector<PopupEntry> entries;
            for (const host::ControlDescription::Item& item : _description.items) {
                entries.push_back({localized(item.labelKey), item.key});
            }
            setPopupButtonArray(entries);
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
    for (const host::ControlDescription& childDescription : _description.children) {
        auto child = std::make_unique<PPSPUIControl>();
        child->_bundle = _bundle;
        child->bindToStore(_store);
        child->apply(childDescription, true);
        _children.push_back(static_cast<PPSPUIControl*>(addSubview(std::move(child))));
    }
    layOut();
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
    double height = kRowHeight;
    for (PPSPUIControl* child : _children) {
        height += child->frame().size.height;
    }
    kit::NSRect own = frame();
    // Keep the top edge where the nib put it; grow downwards to hold the children.
    double top = own.origin.y + own.size.height;
    double width = std::max(own.size.width, kRowWidth);
    setFrame(kit::NSMakeRect(own.origin.x, top - height, width, height));

    double rowY = height - kRowHeight;
    if (_label != nullptr) {
        _label->setFrame(kit::NSMakeRect(0, rowY, kLabelWidth, kRowHeight));
    }
    kit::NSView* valuePart = _popUp != nullptr      ? static_cast<kit::NSView*>(_popUp)
                             : _checkBox != nullptr ? static_cast<kit::NSView*>(_checkBox)
                             : _slider != nullptr   ? static_cast<kit::NSView*>(_slider)
                                                    : static_cast<kit::NSView*>(_textField);
    if (valuePart != nullptr) {
        double x = _checkBox != nullptr ? 0 : kValueX;
        valuePart->setFrame(kit::NSMakeRect(x, rowY, kValueX + kValueWidth - x, kRowHeight));
    }
    if (_button != nullptr) {
        _button->setFrame(kit::NSMakeRect(kButtonX, rowY, kButtonWidth, kRowHeight));
    }
    double y = rowY;
    for (PPSPUIControl* child : _children) {
        y -= child->frame().size.height;
        child->setFrameOrigin(kit::NSMakePoint(kChildIndent, y));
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
    if (_store == nullptr) {
        return _ownValue;
    }
    if (_mainKeyword.empty()) {
        return std::nullopt;
    }
    return _store->value(_mainKeyword);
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
    std::optional<std::string> before = getStringValue();
    if (before == value) {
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
    std::optional<std::string> value = getStringValue();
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
        _textField->setStringValue(value.value_or(""));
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
    // The pop-up lists each title once, at its last addition; the key of a title is that of
    // its last entry, so what is shown and what is written always agree.
    _popUp->removeAllItems();
    std::map<std::string, std::string> keyOfTitle;
    for (const PopupEntry& entry : entries) {
        if (entry.size() < 2) {
            continue;
        }
        const std::string& key = entry[1];
        std::string title = entry[0].empty() ? key : entry[0];
        _popUp->addItemWithTitle(title);
        keyOfTitle[title] = key;
    }
    _entries.clear();
    for (const std::string& title : _popUp->itemTitles()) {
        _entries.push_back({title, keyOfTitle[title]});
    }
    showValue();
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
    std::optional<std::string> value = getStringValue();
    if (!value) {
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
    std::optional<std::string> before = getStringValue();
    bool wasMixed =
        !before || (*before != _description.onValue && *before != _description.offValue);
    bool on = wasMixed || _checkBox->state() != kit::NSControlStateValueOff;
    userChanged(on ? _description.onValue : _description.offValue);
}

void PPSPUIControl::sliderAction(kit::NSObject*) {
    userChanged(sliderText(_slider->doubleValue()));
}

void PPSPUIControl::textAction(kit::NSObject*) { userChanged(_textField->stringValue()); }

void PPSPUIControl::buttonAction(kit::NSObject*) {
    if (!_mainKeyword.empty()) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(
            _mainKeyword + kButtonSuffix, nullptr);
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
