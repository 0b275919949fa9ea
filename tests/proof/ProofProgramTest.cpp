// colorpane-host --proof: the page and its plates as PNG files, the notes on standard output,
// the session's options in the proof, and a clear answer to every kind of bad input.

#include <png.h>

#include <cstring>
#include <filesystem>

#include "tests/hostprogram/HostProgram.h"
#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

using host_e2e::contains;
using host_e2e::ProgramRun;
using host_e2e::Workspace;

// A cyan patch on the left half, a black one on the right.
const std::string kTwoPatches = pdf({"1 0 0 0 k 0 0 100 100 re f 0 0 0 1 k 100 0 100 100 re f"});

// A PNG read back: its size, its channels and its pixels.
proof::PageRaster readPng(const std::string& path, bool gray) {
    png_image image;
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    proof::PageRaster raster;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return raster;
    // The format is chosen after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE counts on it: 100 x 50 pixels take 15000 bytes as RGB and 5000 as gray.
    // libpng converts the file's pixels to this format, so raster.channels has to agree with it.
    image.format = gray ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    raster.width = static_cast<int>(image.width);
    raster.height = static_cast<int>(image.height);
    raster.channels = gray ? 1 : 3;
    raster.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, top row first, which is the order
    // pixelAt counts on when it turns the page's y axis over.
    if (png_image_finish_read(&image, nullptr, raster.pixels.data(), 0, nullptr) == 0) return {};
    return raster;
}

TEST(ProofProgram, WritesThePageThePlatesAndTheNotes) {
    Workspace w;
    w.write("doc.pdf", kTwoPatches);
    // The page is 200 x 100 points, so 36 dots per inch give 200 * 36 / 72 = 100 by 50 pixels, the
    // size checked below.
    ProgramRun run = w.run({"--proof", "doc.pdf", "--proof-out", "page.png", "--resolution", "36",
                            "--separations", "plates"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The sample press names a CMYK input profile this system has no file for.
    EXPECT_TRUE(contains(run.out,
                         "missing: no profile file for ISO Coated v2: the press's "
                         "default is used"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "not simulated: ImagePhotoAutoCorrection = \"On\"")) << run.out;
    EXPECT_TRUE(contains(run.out, "simulated: CmykRenderingIntent: relative colorimetric"));
    proof::PageRaster page = readPng(w.path("page.png"), false);
    EXPECT_EQ(page.width, 100);
    EXPECT_EQ(page.height, 50);
    // The point (50, 50) is pixel x = 25, y = 50 - 1 - 25 = 24, in the middle of the cyan half;
    // (150, 50) is x = 75, in the black half.
    std::vector<int> cyan = pixelAt(page, 50, 50);
    // pixelAt gives an empty vector for a point outside the raster, so the size is asserted before
    // the values are indexed.
    ASSERT_EQ(cyan.size(), 3u);
    EXPECT_LT(cyan[0], 100);  // cyan ink shows little red
    EXPECT_GT(cyan[2], 150);
    proof::PageRaster c = readPng(w.path("plates/C.png"), true);
    proof::PageRaster k = readPng(w.path("plates/K.png"), true);
    // Plates are stored as they would look on paper: 0 is full ink and 255 is none.
    EXPECT_EQ(pixelAt(c, 50, 50), std::vector<int>{0});     // full cyan
    EXPECT_EQ(pixelAt(c, 150, 50), std::vector<int>{255});  // no cyan in black
    EXPECT_EQ(pixelAt(k, 150, 50), std::vector<int>{0});

    // The same page after a session that switches the pane to gray: no cyan left.
    w.write("gray.script", "set ColorMode Gray\n");
    // The script's setting has to reach the proof made in the same run. The plates go to a folder
    // of their own, so those of the first run cannot be read by mistake.
    run = w.run({"--script", "gray.script", "--proof", "doc.pdf", "--proof-out", "gray.png",
                 "--resolution", "36", "--separations", "gray"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "ColorMode = Gray")) << run.out;
    c = readPng(w.path("gray/C.png"), true);
    k = readPng(w.path("gray/K.png"), true);
    EXPECT_EQ(pixelAt(c, 50, 50), std::vector<int>{255});
    // The cyan patch turns into some gray on the K plate. Its exact value depends on the
    // conversion, so only the presence of ink is checked; at() throws if the pixel is missing.
    EXPECT_LT(pixelAt(k, 50, 50).at(0), 255);
}

TEST(ProofProgram, ThePrinterDescriptionNamesThePressProfileFolder) {
    Workspace w;
    ProfileFolder profiles;
    // The link lets the printer description name the folder by the relative path "profiles", which
    // the program is expected to report as ./profiles/Press.icc.
    std::filesystem::create_symlink(profiles.path(), w.path("profiles"));
    w.write("press.plist",
            host_test::plist("<dict><key>Name</key><string>P</string>"
                             "<key>ProfileFolder</key><string>profiles</string>"
                             "<key>Options</key><dict>"
                             "<key>RenderingProfile</key><string>True</string>"
                             "<key>RenderingProfileName</key><string>Press</string>"
                             "<key>CmykColorCorrection</key><string>True</string>"
                             "<key>CmykImageProfileName</key><string>Source CMYK</string>"
                             "</dict></dict>"));
    w.write("doc.pdf", kTwoPatches);
    ProgramRun run =
        w.run({"--printer", "press.plist", "--proof", "doc.pdf", "--proof-out", "page.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "profile: press output profile: Press (./profiles/Press.icc)"))
        << run.out;
    // The match ends at the opening bracket, so this checks that the profile was found by its name
    // but leaves its path open.
    EXPECT_TRUE(contains(run.out, "profile: CMYK input profile: Source CMYK (")) << run.out;
}

TEST(ProofProgram, BadInputIsToldAndNoPageIsWritten) {
    Workspace w;
    ProfileFolder profiles;
    std::filesystem::create_symlink(profiles.path(), w.path("profiles"));
    const std::string good = kTwoPatches;
    w.write("good.pdf", good);
    // Sixty bytes hold the header, the catalog object and the first two characters of the next
    // object; the page, the cross-reference table and the trailer are gone.
    w.write("damaged.pdf", good.substr(0, 60));
    std::string encrypted = good;
    const std::string trailer = "/Root 1 0 R >>";
    // The trailer comes after the cross-reference table, so making it longer moves neither an
    // object nor the table, and the counted offsets stay right. The text searched for has to match
    // what pdf() writes, or replace() throws. The 64 hex digits make 32 bytes each for /O and /U.
    encrypted.replace(encrypted.find(trailer), trailer.size(),
                      "/Root 1 0 R /Encrypt << /Filter /Standard /V 1 /R 2 /Length 40 /P -4 /O <" +
                          std::string(64, '1') + "> /U <" + std::string(64, '2') +
                          "> >> /ID [<00112233445566778899aabbccddeeff> "
                          "<00112233445566778899aabbccddeeff>] >>");
    w.write("encrypted.pdf", encrypted);
    w.write("zero.pdf", "");
    // Without showpage the interpreter puts out no page at all, while two.ps puts out exactly two,
    // the count its message must give.
    w.write("blank.ps", "%!PS\n");
    w.write("two.ps", "%!PS\nshowpage showpage\n");
    // Writes a printer description that differs only in its output profile, looked up in the
    // linked folder.
    auto press = [&](const std::string& name, const std::string& profile) {
        w.write(name,
                host_test::plist("<dict><key>Name</key><string>P</string><key>ProfileFolder</key>"
                                 "<string>profiles</string><key>Options</key><dict>"
                                 "<key>RenderingProfile</key><string>True</string>"
                                 "<key>RenderingProfileName</key><string>" +
                                 profile + "</string></dict></dict>"));
    };
    press("rgb-press.plist", "Screen");
    press("broken-press.plist", "Broken");
    std::filesystem::create_directory(w.path("failing"));
    // A program named gs that fails with a message of its own, to check that its error text
    // reaches the user. It uses an absolute /bin/sh and the shell's own echo, so it runs even when
    // PATH holds nothing but this folder. It needs the execute permission set below.
    w.write("failing/gs", "#!/bin/sh\necho 'Unrecoverable error: out of luck' >&2\nexit 3\n");
    std::filesystem::permissions(w.path("failing/gs"), std::filesystem::perms::owner_all);

    struct Case {
        std::vector<std::string> args;
        std::string environment;
        std::string said;
    };
    // Each row gives the arguments, one environment setting where the case needs it, and a part of
    // the message expected on standard error.
    const std::vector<Case> cases = {
        {{"--proof", "damaged.pdf"}, "", "the document damaged.pdf cannot be read"},
        {{"--proof", "encrypted.pdf"}, "", "the document encrypted.pdf is encrypted"},
        {{"--proof", "zero.pdf"}, "", "the document zero.pdf is empty"},
        {{"--proof", "blank.ps"}, "", "the document blank.ps has no page 1"},
        {{"--proof", "nowhere.pdf"}, "", "cannot read the document nowhere.pdf (No such file"},
        {{"--proof", "good.pdf", "--page", "3"},
         "",
         "page 3 is past the end of good.pdf (it has 1 page)"},
        {{"--proof", "two.ps", "--page", "3"},
         "",
         "page 3 is past the end of two.ps (it has 2 pages)"},
        {{"--proof", "good.pdf", "--printer", "rgb-press.plist"},
         "",
         "is not a CMYK output profile"},
        {{"--proof", "good.pdf", "--printer", "broken-press.plist"},
         "",
         "Broken.icc) cannot be read"},
        {{"--proof", "good.pdf"},
         "PATH=/nonexistent",
         "Ghostscript (gs) cannot be run: No such file"},
        {{"--proof", "good.pdf"},
         "PATH=" + w.path("failing"),
         "Ghostscript failed on good.pdf: Unrecoverable error: out of luck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // Clears the page of an earlier case, so the check at the end speaks for this run alone.
        // Removing a file that is not there is no error.
        std::filesystem::remove(w.path("page.png"));
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--proof-out", "page.png"});
        ProgramRun run = w.run(args, c.environment);
        // A proof that fails ends with status 1, and is told twice: on standard error with the
        // program's prefix, and as a "problem: " line on standard output.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(contains(run.err, "colorpane-host: proof: ")) << run.err;
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
        EXPECT_TRUE(contains(run.out, "problem: ")) << run.out;
        EXPECT_FALSE(std::filesystem::exists(w.path("page.png")));
    }
}

TEST(ProofProgram, AFailedProofLosesNothingElseOfTheSession) {
    Workspace w;
    w.write("damaged.pdf", kTwoPatches.substr(0, 60));
    w.write("gray.script", "set ColorMode Gray\n");
    // The saved options must hold the script's change although the proof fails, and the failure
    // must still show in the exit status.
    ProgramRun run = w.run({"--script", "gray.script", "--save", "options.plist", "--proof",
                            "damaged.pdf", "--proof-out", "page.png"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "the document damaged.pdf cannot be read")) << run.err;
    EXPECT_TRUE(contains(host_e2e::slurp(w.path("options.plist")), "<string>Gray</string>"))
        << "the session's options are saved all the same";
}

TEST(ProofProgram, AWrongProofCommandLineIsRefused) {
    Workspace w;
    // None of these files is created, so each refusal has to come from the arguments themselves.
    // Page 0 lies just below the first page, and 9999 is above the limit of 2400.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--proof", "a.pdf"}, "--proof needs --proof-out PAGE.png"},
        {{"--proof-out", "a.png"}, "--proof-out belongs to --proof FILE"},
        {{"--proof", "a.pdf", "--proof-out", "a.png", "--page", "0"}, "--page needs a page number"},
        {{"--proof", "a.pdf", "--proof-out", "a.png", "--resolution", "9999"},
         "--resolution needs dots per inch from 1 to 2400"},
        {{"--proof", "a.pdf", "--proof-out", "a.png", "--window"},
         "--proof writes the proof without a window"},
    };
    for (const auto& [args, said] : cases) {
        ProgramRun run = w.run(args);
        // Status 2 marks a refused command line, apart from the 1 of a proof that was tried and
        // failed.
        EXPECT_EQ(run.status, 2) << said;
        EXPECT_TRUE(contains(run.err, said)) << run.err;
    }
}

}  // namespace
}  // namespace proof_test
