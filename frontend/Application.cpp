/*
 * Sets up a QApplication in one call, from its style down to the control list.
 */
#include "frontend/Application.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "frontend/ControlList.h"
#include "frontend/Fonts.h"
#include "frontend/QtTranslation.h"
#include "kit/appkit/NSFont.h"

namespace frontend {

void prepareApplication(QApplication& application, Look look) {
    // With Look::Desktop, or if Qt can't make Fusion, the pointer is null and the style and
    // palette stay as they were.
    if (QStyle* fusion =
            look == Look::Pinned ? QStyleFactory::create(QStringLiteral("Fusion")) : nullptr) {
        application.setStyle(fusion);
        application.setPalette(fusion->standardPalette());
    }
    application.setFont(qtFont(kit::NSFont::systemFontOfSize(kit::NSFont::systemFontSize())));
    application.setQuitOnLastWindowClosed(false);
    followSessionLanguage(application);
    startControlList(application);
}

}  // namespace frontend
