// The pane's layout test (tests/layout/PaneLayoutTest.cpp) once more, measuring text with the
// fonts the front end draws with: what fits headless must fit on the screen too.

#include <gtest/gtest.h>

#include "frontend/FontMeasure.h"
#include "frontend/SanitizerSuppressions.h"
#include "kit/appkit/NSStringDrawing.h"
#include "tests/frontend/FrontendFixture.h"

namespace {

class QtFonts : public ::testing::Environment {
  public:
    void SetUp() override {
        frontend_test::application();
        frontend::installFontMeasure();
        // The screen's fonts are not the headless measure: the check is a check of them.
        kit::NSFont font = kit::NSFont::systemFontOfSize(13);
        ASSERT_NE(kit::NSStringDrawing::sizeWithFont("Color Management", font).width,
                  kit::NSStringDrawing::headlessSize("Color Management", font).width);
    }
    void TearDown() override { frontend::removeFontMeasure(); }
};

const auto* const kInstalled = ::testing::AddGlobalTestEnvironment(new QtFonts);

}  // namespace
