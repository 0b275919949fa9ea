#include <QWidget>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/PictureTaker.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/TempDir.h"

namespace {

// A window's picture is named by its identifier, else by its title, whose letters stay in any
// script: Japanese titles keep their names and do not all collapse to dashes.
TEST(PictureNames, TitlesKeepTheirLettersInEveryScript) {
    frontend_test::application();
    host_test::TempDir dir;
    struct Case {
        const char* identifier;
        const char* title;
        const char* file;
    } cases[] = {
        {"", "印刷", "001-印刷.png"},
        {"", "Print / Setup…", "002-Print-Setup.png"},
        {"SelectWindow", "プロファイルの選択", "003-SelectWindow.png"},
        {"", "  ", "004-window.png"},
    };
    std::vector<std::unique_ptr<QWidget>> windows;
    frontend::PictureTaker pictures(QString::fromStdString(dir.path()));
    for (const Case& c : cases) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromUtf8(c.identifier));
        w->setWindowTitle(QString::fromUtf8(c.title));
        w->resize(40, 30);
        w->show();
        ASSERT_TRUE(pictures.takePictures()) << pictures.error().toStdString();
        ASSERT_FALSE(pictures.written().empty());
        EXPECT_EQ(pictures.written().back().toStdString(), dir.path() + "/" + c.file);
        windows.push_back(std::move(w));
    }
}

}  // namespace
