#include "kit/appkit/NSAlertPanel.h"

#include <memory>

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

namespace {

// The alert's buttons end its run with their tag.
Selector alertButtonAction() {
    return Selector("alertButton:", [](NSObject& /*target*/, NSObject* sender) {
        auto* button = dynamic_cast<NSButton*>(sender);
        if (button == nullptr) return false;
        NSApplication::sharedApplication().stopModalWithCode(button->tag());
        return true;
    });
}

std::unique_ptr<NSTextField> label(const std::string& identifier, const std::string& text,
                                   NSRect frame) {
    auto field = std::make_unique<NSTextField>(frame);
    field->setIdentifier(identifier);
    field->setStringValue(text);
    field->setEditable(false);
    field->setSelectable(false);
    field->setBezeled(false);
    return field;
}

}  // namespace

NSInteger NSRunAlertPanel(const std::string& title, const std::string& message,
                          const std::optional<std::string>& defaultButton,
                          const std::optional<std::string>& alternateButton,
                          const std::optional<std::string>& otherButton) {
    auto window = std::make_unique<NSWindow>(NSMakeRect(0, 0, 420, 140));
    window->setTitle(title);
    window->setIdentifier(NSAlertPanelIdentifier);
    NSView* content = window->contentView();
    content->addSubview(label("title", title, NSMakeRect(20, 100, 380, 20)));
    content->addSubview(label("message", message, NSMakeRect(20, 56, 380, 36)));

    struct ButtonSetup {
        std::optional<std::string> title;
        NSInteger tag;
    };
    const ButtonSetup buttons[] = {
        {defaultButton ? defaultButton : std::string("OK"), NSAlertDefaultReturn},
        {alternateButton, NSAlertAlternateReturn},
        {otherButton, NSAlertOtherReturn}};
    CGFloat right = 400;
    for (const ButtonSetup& specifier : buttons) {
        if (!specifier.title) continue;
        auto button = std::make_unique<NSButton>(NSMakeRect(right - 96, 12, 96, 32));
        right -= 104;
        button->setTitle(*specifier.title);
        button->setTag(specifier.tag);
        if (specifier.tag == NSAlertDefaultReturn) button->setKeyEquivalent("\r");
        button->setTarget(window.get());
        button->setAction(alertButtonAction());
        content->addSubview(std::move(button));
    }
    window->center();
    NSInteger code = NSApplication::sharedApplication().runModalForWindow(window.get());
    window->orderOut(nullptr);
    return code;
}

}  // namespace kit
