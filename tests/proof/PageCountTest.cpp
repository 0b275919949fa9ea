// The document's page count, asked of Ghostscript for the window's page switcher: PDF and
// PostScript alike, and no count (with its reason) where none can be told.

#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

TEST(PageCount, CountsPdfAndPostScriptAndSaysWhenItCannot) {
    host_test::TempDir dir;
    const std::string three = pdf({"0 0 1 1 re f", "", "1 0 0 0 k 0 0 9 9 re f"});
    // A name PostScript would read as code, were it ever put into the query's text.
    dir.write("three (pages) \\.pdf", three);
    dir.write("leading.pdf", "junk before the header\n" + three);
    dir.write("two.ps", "%!PS\nshowpage\n(page count: 99) print\nshowpage\n");
    dir.write("quits.ps", "%!PS\nshowpage quit\n");
    dir.write("damaged.pdf", three.substr(0, 60));
    dir.write("none.ps", "%!PS\n");
    dir.write("endless.ps", "%!PS\n{ 1 pop } loop\n");
    struct Case {
        std::string document;
        int pages;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"three (pages) \\.pdf", 3, ""},
        {"leading.pdf", 3, ""},
        {"two.ps", 2, ""},
        {"quits.ps", 0, "shows no page"},
        {"none.ps", 0, "shows no page"},
        {"damaged.pdf", 0, "cannot be counted: "},
        {"missing.pdf", 0, "cannot read the document"},
        {"endless.ps", 0, "took too long to count the pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        proof::ProofRequest r;
        r.document = dir.file(c.document);
        r.timeLimit = std::chrono::milliseconds(1500);
        const proof::PageCount count = proof::countPages(r);
        EXPECT_EQ(count.pages, c.pages) << count.error;
        EXPECT_FALSE(count.cancelled);
        if (c.said.empty()) {
            EXPECT_EQ(count.error, "");
        } else {
            EXPECT_NE(count.error.find(c.said), std::string::npos) << count.error;
        }
    }
}

}  // namespace
}  // namespace proof_test
