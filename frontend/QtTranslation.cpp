/*
 * Looks up Qt's translation for the kit's preferred language, puts it on the application and
 * records the outcome in one process-wide state. A repeated call for the same application and
 * language answers from that state. On a change, the old translator comes off before the new one
 * is looked for, so a failed search leaves Qt in English.
 */
#include "frontend/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <set>

#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"

namespace frontend {

namespace {

struct Installed {
    QCoreApplication* application = nullptr;
    std::unique_ptr<QTranslator> translator;
    std::string language;  // the language the installed translator is for
    bool decided = false;  // whether `language` has been looked at at all
};

Installed& installed() {
    static Installed state;
    return state;
}

// A separator must follow the two letters: "en-GB" and "en_US" match, "enm" does not.
bool isEnglish(const std::string& language) {
    return language == "en" || language.rfind("en-", 0) == 0 || language.rfind("en_", 0) == 0;
}

}  // namespace

std::string followSessionLanguage(QCoreApplication& application) {
    Installed& state = installed();
    std::string language = kit::preferredLanguage().value_or("en");
    // A language that ended without a translator is remembered too, so its file is not searched
    // for again.
    if (state.decided && state.application == &application && state.language == language) {
        return state.translator ? language : std::string();
    }
    if (state.translator && state.application != nullptr) {
        state.application->removeTranslator(state.translator.get());
    }
    // Only after the removal above, because the application holds a bare pointer to the
    // translator.
    state.translator.reset();
    state.application = &application;
    state.language = language;
    state.decided = true;
    if (language.empty() || isEnglish(language)) return {};

    // The kit's language tags ("ja", "pt-BR", "zh-Hans") name a locale; Qt's files are named by
    // the locale's languages in turn (qtbase_pt_BR, then qtbase_pt).
    QLocale locale(QString::fromStdString(language).replace(QLatin1Char('-'), QLatin1Char('_')));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    // QLocale turns a name it cannot read into the C locale.
    if (locale.language() == QLocale::C ||
        !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        static std::set<std::string> told;
        if (told.insert(language).second) {
            kit::NSLog("### front end: Qt has no translation for \"" + language + "\" in " +
                       folder.toStdString() + "; Qt's own texts stay in English");
        }
        return {};
    }
    application.installTranslator(translator.get());
    state.translator = std::move(translator);
    return language;
}

}  // namespace frontend
