#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/Screen.h"
#include "frontend/WindowWidget.h"
#include "kit/appkit/AppKit.h"

namespace frontend_test {

// One application for the whole test program, on Qt's offscreen screen.
inline QApplication& application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "frontend_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        frontend::prepareApplication(*a);
        return a;
    }();
    return *app;
}

// A screen and its modal driver, installed for the test; kit state is reset afterwards.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        application();
        screen = std::make_unique<frontend::Screen>();
        driver = std::make_unique<frontend::EventLoopDriver>(*screen);
        driver->install();
    }
    void TearDown() override {
        driver.reset();
        screen.reset();
        kit::NSApplication::sharedApplication().resetForTesting();
    }

    template <class T>
    T* widget(const kit::NSView* view) {
        screen->flush();
        return dynamic_cast<T*>(screen->widgetOf(view));
    }

    std::unique_ptr<frontend::Screen> screen;
    std::unique_ptr<frontend::EventLoopDriver> driver;
};

// Adds a view of the class to a superview and answers it.
template <class T>
T* add(kit::NSView& superview, kit::NSRect frame, const std::string& identifier = "") {
    auto view = std::make_unique<T>(frame);
    view->setIdentifier(identifier);
    return static_cast<T*>(superview.addSubview(std::move(view)));
}

}  // namespace frontend_test
