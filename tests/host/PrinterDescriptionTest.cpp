/*
 * Checks how a printer description is read from a property list and written back to one. The first
 * test reads a file with nearly every kind of entry, compares the fields and sends the result
 * through toDictionary and fromPropertyList again. The second feeds in faulty files and expects an
 * error text that leads a person to the file and the entry at fault.
 */
#include "host/PrinterDescription.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

using host::ListRows;
using host::PrinterDescription;
using host_test::plist;
using host_test::TempDir;

TEST(PrinterDescription, ReadsEveryEntryAndNumbersAsTheirShortestText) {
    TempDir dir;
    std::string path = dir.write("press.plist", plist(R"(<dict>
  <key>Name</key><string>Press</string>
  <key>DestinationAddress</key><string>192.0.2.10</string>
  <key>IsPOD</key><string>DOM</string>
  <key>UIFilePath</key><string>ui/UI.plist</string>
  <key>Options</key><dict><key>ColorMode</key><string>Gray</string></dict>
  <key>DeviceLinkFiles</key><array><array><string>a</string><string>b</string></array></array>
  <key>RGBInputProfiles</key><array/>
  <key>CMYKInputProfiles</key><dict>
    <key>ICC</key><array><array><string>Press.icc</string></array></array>
  </dict>
  <key>SpotColors</key><array><array>
    <integer>7</integer><string>DIC</string><string>DIC 1</string><real>52.5</real>
    <integer>-3</integer><real>0.1</real><integer>100</integer><real>45.9</real>
    <integer>0</integer><integer>0</integer></array></array>
</dict>)"));
    host::PrinterReadResult read = PrinterDescription::readFile(path);
    ASSERT_TRUE(read.ok()) << read.error;
    const PrinterDescription& p = read.printer;
    EXPECT_EQ(p.name, "Press");
    EXPECT_EQ(p.destinationAddress, std::optional<std::string>("192.0.2.10"));
    EXPECT_EQ(p.isPOD, std::optional<std::string>("DOM"));
    // The file gives a relative path, which is resolved against the folder of the description
    // itself and not the working directory.
    EXPECT_EQ(p.uiFilePath, std::optional<std::string>(dir.path() + "/ui/UI.plist"));
    EXPECT_EQ(p.options.at("ColorMode"), "Gray");
    EXPECT_EQ(p.deviceLinkFiles, std::optional<ListRows>(ListRows{{"a", "b"}}));
    // An empty list is a list; an absent one is none.
    EXPECT_EQ(p.rgbInputProfiles, std::optional<ListRows>(ListRows{}));
    EXPECT_EQ(p.toneCurveFiles, std::nullopt);
    // Profiles are grouped by page number. ICC is page 1, and page 0 has no entry at all because
    // the file doesn't mention it.
    EXPECT_EQ(p.cmykInputProfiles.count(0), 0u);
    EXPECT_EQ(p.cmykInputProfiles.at(1), (ListRows{{"Press.icc"}}));
    ASSERT_TRUE(p.spotColors.has_value());
    // Rows hold text only, so integers and reals are turned into strings. The real 0.1 must come
    // out as 0.1, without the extra digits of its binary form, and -3 keeps its sign.
    EXPECT_EQ(p.spotColors->at(0),
              (host::ListRow{"7", "DIC", "DIC 1", "52.5", "-3", "0.1", "100", "45.9", "0", "0"}));

    // What it writes reads back as the same printer.
    host::PrinterReadResult again =
        PrinterDescription::fromPropertyList(kit::PropertyList(p.toDictionary()), "copy");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.printer.spotColors, p.spotColors);
    EXPECT_EQ(again.printer.cmykInputProfiles, p.cmykInputProfiles);
    EXPECT_EQ(again.printer.options, p.options);
    // The path was already made absolute by the first read, so the second one must leave it
    // unchanged and not put another folder in front.
    EXPECT_EQ(again.printer.uiFilePath, p.uiFilePath);
}

TEST(PrinterDescription, BadDescriptionsNameTheFileAndTheEntry) {
    // Pairs a root element with a part of the message it must cause. Rows are counted from 1 but
    // positions within a row from 0, so the true value, second in the first row, is reported as
    // row 1 position 1.
    struct Case {
        std::string body;
        const char* says;
    } cases[] = {
        {"<array/>", "must be a dictionary"},
        {"<dict><key>SpotColours</key><array/></dict>", "SpotColours: unknown key"},
        {"<dict><key>Options</key><dict><key>A</key><true/></dict></dict>",
         "\"A\" is not a string"},
        {"<dict><key>Options</key><string>x</string></dict>", "Options: must be a dictionary"},
        {"<dict><key>IsPOD</key><integer>1</integer></dict>", "IsPOD: must be a string"},
        {"<dict><key>DeviceLinkFiles</key><dict/></dict>", "must be an array of rows"},
        {"<dict><key>ToneCurveFiles</key><array><array/><string>x</string></array></dict>",
         "ToneCurveFiles row 2: must be an array"},
        {"<dict><key>SpotColors</key><array><array><string>1</string><true/></array></array>"
         "</dict>",
         "SpotColors row 1 position 1: must be a string or a number"},
        {"<dict><key>OutputProfiles</key><dict><key>Icc</key><array/></dict></dict>",
         "unknown page \"Icc\""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // The same file is overwritten for each case, so the cases don't affect one another.
        std::string path = dir.write("p.plist", plist(c.body));
        host::PrinterReadResult read = PrinterDescription::readFile(path);
        EXPECT_FALSE(read.ok()) << c.body;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
    // The text breaks off inside the dictionary, so it fails as a property list before any entry
    // is looked at.
    std::string damaged = dir.write("d.plist", "<plist><dict><key>Name</key>");
    EXPECT_NE(PrinterDescription::readFile(damaged).error.find("not a property list"),
              std::string::npos);
    // This file was never written, and its message differs from that for a damaged one.
    EXPECT_NE(PrinterDescription::readFile(dir.file("none")).error.find("cannot read"),
              std::string::npos);
}

}  // namespace
