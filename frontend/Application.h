#pragma once

class QApplication;

namespace frontend {

// Sets the application up as every window of the front end expects, so that pictures look
// alike on every machine: the Fusion style and its standard palette, the pinned font at the
// kit's system size, no quitting when the last window closes (the kit decides when a window
// goes), and Qt's own texts in the session's language (QtTranslation.h).
void prepareApplication(QApplication& application);

}  // namespace frontend
