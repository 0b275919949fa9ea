/*
 * Checks how portable arbitrary maps are decoded and how images are looked up by name. The decoder
 * works on bytes in memory and gives a bitmap or a reason for refusing them. The lookup reads .pam
 * files from the folder of the NamedImageScope in force, and yields an image without a bitmap when
 * it finds nothing usable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/appkit/NSImage.h"

using kit::NSImage;

namespace {

// Joins the header lines to the given number of pixel bytes, each 0x7f (127), whether or not that
// number fits the header.
std::string pam(const std::string& header, std::size_t bytes) {
    return "P7\n" + header + "\nENDHDR\n" + std::string(bytes, '\x7f');
}

TEST(NamedImages, PortableArbitraryMapsAreReadOrRefusedWithAReason) {
    struct Case {
        std::string bytes;
        bool read;
        const char* what;
    } cases[] = {
        {pam("WIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA", 8), true, ""},
        {pam("WIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB", 6), true, ""},
        {pam("WIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA", 7), false,
         "wrong length"},
        {pam("WIDTH 2\nHEIGHT 1\nDEPTH 4\nMAXVAL 65535\nTUPLTYPE RGB_ALPHA", 16), false, "MAXVAL"},
        {pam("WIDTH 0\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA", 0), false, "bad size"},
        {pam("WIDTH 1\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE", 1), false, "not RGB"},
        {"P6\n1 1\n255\nabc", false, "not a P7"},
        {"P7\nWIDTH 1\n", false, "no ENDHDR"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto bitmap = NSImage::readPortableArbitraryMap(c.bytes, &why);
        EXPECT_EQ(bitmap.has_value(), c.read) << c.what;
        if (!c.read) {
            EXPECT_NE(why.find(c.what), std::string::npos) << why;
        }
    }
    auto rgb = NSImage::readPortableArbitraryMap(
        pam("WIDTH 2\nHEIGHT 1\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB", 6));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(rgb->rgba, (std::vector<std::uint8_t>{127, 127, 127, 255, 127, 127, 127, 255}))
        << "no alpha is opaque";
}

TEST(NamedImages, ANibsImageIsFoundAmongItsBundlesResources) {
    namespace fs = std::filesystem;
    fs::path folder = fs::temp_directory_path() / "named-images";
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked up.
    std::ofstream(folder / "arrow.pam", std::ios::binary)
        << pam("WIDTH 1\nHEIGHT 1\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA", 4);
    std::ofstream(folder / "broken.pam", std::ios::binary) << "P7\n";
    {
        NSImage::NamedImageScope scope(folder.string());
        auto arrow = NSImage::imageNamed("arrow", kit::NSMakeSize(10, 10));
        ASSERT_TRUE(arrow->bitmap());
        EXPECT_EQ(arrow->name(), "arrow");
        EXPECT_EQ(arrow->size(), kit::NSMakeSize(10, 10)) << "shown at the nib's size";
        EXPECT_FALSE(NSImage::imageNamed("broken", kit::NSMakeSize(1, 1))->bitmap());
        EXPECT_FALSE(NSImage::imageNamed("missing", kit::NSMakeSize(1, 1))->bitmap());
        // This path would lead back to the existing arrow.pam, so an empty bitmap shows that the
        // name was refused, not that the file was absent.
        EXPECT_FALSE(NSImage::imageNamed("../named-images/arrow", kit::NSMakeSize(1, 1))->bitmap())
            << "a name, not a path";
    }
    EXPECT_FALSE(NSImage::imageNamed("arrow", kit::NSMakeSize(1, 1))->bitmap())
        << "outside a nib load";
    fs::remove_all(folder);
}

}  // namespace
