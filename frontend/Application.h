#pragma once

class QApplication;

namespace frontend {

// How the windows look: pinned (the Fusion style and its standard palette, so that tests and
// pictures look alike on every machine), or as the desktop asks (its style, QT_STYLE_OVERRIDE,
// its palette, dark included), for a person.
enum class Look { Pinned, Desktop };

// Sets the application up as every window of the front end expects: the look, the pinned font
// at the kit's system size, no quitting when the last window closes (the kit decides when a
// window goes), and Qt's own texts in the session's language (QtTranslation.h).
void prepareApplication(QApplication& application, Look look = Look::Pinned);

}  // namespace frontend
