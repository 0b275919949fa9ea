#pragma once

#include <string>

class QCoreApplication;

namespace frontend {

// Qt's own texts (its dialogs' labels and standard buttons, the print dialog's) in the session's
// preferred language, the one the kit reads its strings tables in: Qt's translation for that
// language is installed on the application, in place of the one installed before. English is
// Qt's own language and needs none. A language Qt has no translation for keeps English, and
// that is written to the log once per language. Called when the application is made, and again
// by whoever changes the preferred language while the application lives. Answers the language
// whose translation is installed, empty for none.
std::string followSessionLanguage(QCoreApplication& application);

}  // namespace frontend
