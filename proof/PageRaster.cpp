/*
 * Turns the netpbm bytes of a rendered page into a PageRaster, splits CMYK rasters into gray
 * plates and saves gray or RGB rasters as PNG. A page is read whole, its header parsed into width,
 * height, depth and maximum value, and the pixels copied out only once those numbers pass and the
 * file is long enough for them. The keyed lines of P7 and the bare words of P5 and P6 end in the
 * same checks. Failures travel as text: readNetpbm fills error and returns an empty raster,
 * writePng returns the reason.
 */
#include "proof/PageRaster.h"

#include <png.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace proof {

namespace {

// A page of a press sheet at a proofing resolution is far below this; a header that claims
// more is damaged.
constexpr long long kLargestPixels = 400LL * 1000 * 1000;

// The next header word of a P5/P6 file; '#' starts a comment up to the line's end.
bool nextWord(const std::string& bytes, std::size_t& at, std::string& word) {
    // Leading white space and comments are skipped, so "# note", a newline and "595 842" give 595
    // and then 842. The position is left on the white space after the word, which lets the caller
    // step over exactly one byte before the pixels. False means the bytes ran out before a word
    // began.
    word.clear();
    while (at < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        if (c == '#') {
            while (at < bytes.size() && bytes[at] != '\n') ++at;
        } else if (std::isspace(c)) {
            ++at;
        } else {
            break;
        }
    }
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) {
        word += bytes[at++];
    }
    return !word.empty();
}

// Nine digits at the most keep the product of two such numbers below 10^18, inside a long long, so
// the caller can multiply width by height before it knows their range.
bool toNumber(const std::string& word, long long& n) {
    if (word.empty() || word.size() > 9) return false;
    n = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// The whole file in one read: a page is megabytes, and reading it piece by piece would cost
// more than the colour work on it.
bool readWhole(const std::string& path, std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "the rendered page cannot be read (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // -1 marks a failure of either call, so the size test below covers both.
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) error = "the rendered page cannot be read";
    return ok;
}

}  // namespace

PageRaster readNetpbm(const std::string& path, std::string& error) {
    std::string bytes;
    if (!readWhole(path, bytes, error)) return {};
    long long width = 0, height = 0, depth = 0, maxval = 0;
    std::size_t at = 2;
    if (bytes.rfind("P7", 0) == 0) {
        const std::size_t end = bytes.find("ENDHDR\n");
        if (end == std::string::npos) {
            error = "the rendered page has no complete header";
            return {};
        }
        std::istringstream header(bytes.substr(3, end - 3));  // a few short lines
        std::string line;
        while (std::getline(header, line)) {
            std::istringstream words(line);
            std::string key, value;
            words >> key >> value;
            // A key that is missing leaves its number at 0, which the checks below refuse; other
            // keys are passed over.
            if (key == "WIDTH") toNumber(value, width);
            if (key == "HEIGHT") toNumber(value, height);
            if (key == "DEPTH") toNumber(value, depth);
            if (key == "MAXVAL") toNumber(value, maxval);
        }
        // ENDHDR and its newline are 7 bytes: a mark found at byte 60 puts the first pixel at byte
        // 67.
        at = end + 7;
    } else if (bytes.rfind("P5", 0) == 0 || bytes.rfind("P6", 0) == 0) {
        depth = bytes[1] == '5' ? 1 : 3;
        std::string w, h, m;
        if (!nextWord(bytes, at, w) || !nextWord(bytes, at, h) || !nextWord(bytes, at, m) ||
            !toNumber(w, width) || !toNumber(h, height) || !toNumber(m, maxval)) {
            error = "the rendered page has a damaged header";
            return {};
        }
        ++at;  // the one white space character that ends the header
    } else {
        error = "the rendered page is not a picture Ghostscript writes";
        return {};
    }
    // With both sides at least 1, the pixel bound also keeps each of them under 400 million, so
    // the casts to int below lose nothing.
    if (width <= 0 || height <= 0 || maxval != 255 || (depth != 1 && depth != 3 && depth != 4) ||
        width * height > kLargestPixels) {
        error = "the rendered page has a header the proof does not read";
        return {};
    }
    const std::size_t size = static_cast<std::size_t>(width * height * depth);
    // The step past a P5 or P6 header lands one beyond the end when the file stops right after the
    // maximum value; testing that first keeps the unsigned subtraction from wrapping to a huge
    // length.
    if (at > bytes.size() || bytes.size() - at < size) {
        error = "the rendered page is cut short";
        return {};
    }
    PageRaster raster;
    raster.width = static_cast<int>(width);
    raster.height = static_cast<int>(height);
    raster.channels = static_cast<int>(depth);
    raster.pixels.resize(size);
    std::memcpy(raster.pixels.data(), bytes.data() + at, size);
    return raster;
}

PageRaster plate(const PageRaster& cmyk, int index) {
    PageRaster gray;
    if (cmyk.channels != 4 || index < 0 || index > 3) return gray;
    gray.width = cmyk.width;
    gray.height = cmyk.height;
    gray.channels = 1;
    const std::size_t count = static_cast<std::size_t>(cmyk.width) * cmyk.height;
    gray.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The four inks of a pixel lie side by side, so pixel 2 of the K plate is byte 2 * 4 + 3 =
        // 11. Full ink, 255, turns into 0 (black), and 64 turns into 191.
        gray.pixels[i] = static_cast<std::uint8_t>(255 - cmyk.pixels[i * 4 + index]);
    }
    return gray;
}

std::string writePng(const std::string& path, const PageRaster& raster) {
    if (raster.empty() || (raster.channels != 1 && raster.channels != 3)) {
        return "nothing to write to " + path;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(raster.width);
    image.height = static_cast<png_uint_32>(raster.height);
    image.format = raster.channels == 1 ? PNG_FORMAT_GRAY : PNG_FORMAT_RGB;
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    // A row stride of 0 tells libpng that the rows are packed without padding, as a PageRaster
    // holds them.
    if (png_image_write_to_file(&image, path.c_str(), 0, raster.pixels.data(), 0, nullptr) == 0) {
        // Copied before the cleanup, since removing the file can set errno anew.
        std::string why = errno != 0 ? std::strerror(errno) : std::string(image.message);
        png_image_free(&image);
        std::remove(path.c_str());
        return "cannot write " + path + " (" + why + ")";
    }
    return {};
}

}  // namespace proof
