// The window's frame and Qt's own texts follow the session's language: the host's strings
// tables for the print panel window, Qt's translation for what Qt itself draws.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "FrontendFixture.h"
#include "frontend/QtTranslation.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/PrintPanelWindow.h"
#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"

namespace {

class SessionLanguage : public frontend_test::ScreenTest {
  protected:
    void TearDown() override {
        kit::NSLogSetCaptureForTesting(nullptr);
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        frontend::followSessionLanguage(frontend_test::application());
        ScreenTest::TearDown();
    }
    static void speak(const char* language) {
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(kit::NSArray{kit::PropertyList(language)}), "AppleLanguages");
    }
    template <class T>
    static QString textOf(const QWidget& window, const char* name) {
        auto* w = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr ? w->text() : QString();
    }
};

TEST_F(SessionLanguage, ThePrintPanelWindowsFrameSpeaksTheSessionsLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* printer;
        const char* pane;
        const char* cancel;
        const char* paneAccessible;
        const char* paneName;  // the host's own pane, first in the pop-up
    };
    const Case cases[] = {
        {"en", "Print", "Printer:", "Pane:", "Cancel", "Pane", "Job"},
        {"ja", "プリント", "プリンタ:", "パネル:", "キャンセル", "パネル", "ジョブ"},
        {"ja-JP", "プリント", "プリンタ:", "パネル:", "キャンセル", "パネル", "ジョブ"},
        // A language the host has no table for reads in English.
        {"fr", "Print", "Printer:", "Pane:", "Cancel", "Pane", "Job"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        ASSERT_NE(opened.panel, nullptr) << opened.error;
        frontend::addHostWidgets(*screen);
        frontend::PrintPanelWindow window(*screen, *opened.panel);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(textOf<QLabel>(window, "printerLabel"), QString::fromUtf8(c.printer));
        EXPECT_EQ(textOf<QLabel>(window, "paneLabel"), QString::fromUtf8(c.pane));
        EXPECT_EQ(textOf<QPushButton>(window, "cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(textOf<QPushButton>(window, "print"), QString::fromUtf8(c.title));
        EXPECT_EQ(window.panePopUp()->itemText(0), QString::fromUtf8(c.paneName));
        // The names assistive technology reads follow too.
        EXPECT_EQ(window.panePopUp()->accessibleName(), QString::fromUtf8(c.paneAccessible));
    }
}

// Qt's own texts: installed for the session's language, taken away again for English, and a
// language Qt has no translation for keeps English and is told once.
TEST_F(SessionLanguage, QtsOwnTextsFollowTheSessionsLanguage) {
    std::vector<std::string> log;
    kit::NSLogSetCaptureForTesting([&](const std::string& line) { log.push_back(line); });
    QCoreApplication& app = frontend_test::application();
    auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };

    speak("ja");
    EXPECT_EQ(frontend::followSessionLanguage(app), "ja");
    EXPECT_EQ(cancel(), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(frontend::followSessionLanguage(app), "ja");  // again: nothing changes

    speak("en");
    EXPECT_EQ(frontend::followSessionLanguage(app), "");
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));

    for (const char* unknown : {"xx", "tlh", "xx", "tlh"}) {
        SCOPED_TRACE(unknown);
        speak(unknown);
        EXPECT_EQ(frontend::followSessionLanguage(app), "");
        EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
        speak("ja");  // and back, so the next round asks afresh
        EXPECT_EQ(frontend::followSessionLanguage(app), "ja");
    }
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"xx\""), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("\"tlh\""), std::string::npos) << log[1];
    EXPECT_NE(log[0].find("English"), std::string::npos) << log[0];
}

}  // namespace
