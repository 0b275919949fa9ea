/*
 * Builds an alert window from scratch, runs it modally and returns the code that ended the run.
 * The buttons are made and measured first, because their row can widen the text column; the texts
 * are then measured at that width, and their heights fix the window's size. A click reaches
 * alertButtonAction, which stops the modal run with the button's tag, and that tag comes back
 * through runModalForWindow as the answer.
 */
#include "kit/appkit/NSAlertPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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
    // The alert is as high as its texts need: both wrap in the text column, the buttons stand
    // in a row at the bottom, each as wide as its title needs.
    constexpr CGFloat kMargin = 20, kTextWidth = 380, kGap = 8, kBottom = 12;
    constexpr CGFloat kButtonHeight = 32, kButtonMinWidth = 96, kButtonGap = 8;

    struct ButtonSetup {
        std::optional<std::string> title;
        NSInteger tag;
    };
    // The order here is the order of placement, from the right edge leftwards. Only an absent
    // default title becomes "OK"; an empty one is kept.
    const ButtonSetup buttons[] = {
        {defaultButton ? defaultButton : std::string("OK"), NSAlertDefaultReturn},
        {alternateButton, NSAlertAlternateReturn},
        {otherButton, NSAlertOtherReturn}};
    std::vector<std::unique_ptr<NSButton>> made;
    CGFloat buttonsWidth = 0;
    for (const ButtonSetup& specifier : buttons) {
        if (!specifier.title) continue;
        auto button = std::make_unique<NSButton>();
        button->setTitle(*specifier.title);
        button->setTag(specifier.tag);
        // Return presses the default button and Escape the alternate; the third button gets no
        // key.
        if (specifier.tag == NSAlertDefaultReturn) button->setKeyEquivalent("\r");
        if (specifier.tag == NSAlertAlternateReturn) button->setKeyEquivalent("\x1b");
        const CGFloat width =
            std::max(kButtonMinWidth, std::ceil(button->intrinsicContentSize().width));
        button->setFrameSize(NSMakeSize(width, kButtonHeight));
        buttonsWidth += (made.empty() ? 0 : kButtonGap) + width;
        made.push_back(std::move(button));
    }
    // Three buttons of 96 take 96 + 8 + 96 + 8 + 96 = 304, so the column stays 380; three of 150
    // take 466 and widen it.
    const CGFloat textWidth = std::max(kTextWidth, buttonsWidth);

    auto titleField = label("title", title, NSMakeRect(kMargin, 0, textWidth, 0));
    auto messageField = label("message", message, NSMakeRect(kMargin, 0, textWidth, 0));
    titleField->setWraps(true);
    messageField->setWraps(true);
    const CGFloat messageHeight = std::ceil(messageField->intrinsicContentSize().height);
    const CGFloat titleHeight = std::ceil(titleField->intrinsicContentSize().height);
    // Heights stack upwards from the bottom edge: the message starts at 12 + 32 + 12 = 56, and if
    // it is 34 high the title starts at 56 + 34 + 8 = 98.
    const CGFloat messageY = kBottom + kButtonHeight + 12;
    const CGFloat titleY = messageY + messageHeight + kGap;
    messageField->setFrame(NSMakeRect(kMargin, messageY, textWidth, messageHeight));
    titleField->setFrame(NSMakeRect(kMargin, titleY, textWidth, titleHeight));

    auto window = std::make_unique<NSWindow>(
        NSMakeRect(0, 0, textWidth + 2 * kMargin, titleY + titleHeight + kMargin));
    window->setTitle(title);
    window->setIdentifier(NSAlertPanelIdentifier);
    NSView* content = window->contentView();
    content->addSubview(std::move(titleField));
    content->addSubview(std::move(messageField));
    // With a column of 380 this starts at 400, so buttons of 96 land at x = 304, 200 and 96.
    CGFloat right = kMargin + textWidth;
    for (auto& button : made) {
        const CGFloat width = button->frame().size.width;
        button->setFrameOrigin(NSMakePoint(right - width, kBottom));
        right -= width + kButtonGap;
        button->setTarget(window.get());
        button->setAction(alertButtonAction());
        // Comes last because the move leaves `button` empty.
        content->addSubview(std::move(button));
    }
    window->center();
    // The local pointer keeps the window alive throughout the run; if the run throws, unwinding
    // destroys it. An abortModal during the run comes back as NSModalResponseAbort.
    NSInteger code = NSApplication::sharedApplication().runModalForWindow(window.get());
    window->orderOut(nullptr);
    return code;
}

}  // namespace kit
