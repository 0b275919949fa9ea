// make-sample-libraries: writes a small folder of spot colour library files, so that
// `colorpane-tool library` and the substitution editor can be tried without a printer's own
// libraries. Every record coding appears in at least two files:
//
//   DIC.dat         raw units, three colours
//   TOYO.dat        run-pair units, three colours
//   Pantone.dat     run-pair units and one raw unit, three colours
//   Mine.dat        raw units, two colours (a user's own library)
//   Blanks.dat      fill units around a raw colour: a blank record, a colour, a blank record
//   Separators.dat  raw colours with a fill unit between them
//
// The colours are made up for trying the programs; they are no printer's colour data.
//
//   make-sample-libraries FOLDER

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHeaderSize = 256;
constexpr std::size_t kRecordWidth = 296;
constexpr std::uint16_t kRaw = 16;
constexpr std::uint16_t kRunPairs = 32;
constexpr std::uint16_t kFill = 64;

struct Colour {
    const char* name;
    float cyan, magenta, yellow, black;
};

void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// The decoded record: the name up to 256 bytes, NUL-padded; the further numbers stay 0.
Bytes record(const Colour& c) {
    Bytes r(kRecordWidth, 0);
    std::memcpy(r.data(), c.name, std::min<std::size_t>(std::strlen(c.name), 256));
    putU32(r, 268, std::bit_cast<std::uint32_t>(c.cyan));
    putU32(r, 272, std::bit_cast<std::uint32_t>(c.magenta));
    putU32(r, 276, std::bit_cast<std::uint32_t>(c.yellow));
    putU32(r, 280, std::bit_cast<std::uint32_t>(c.black));
    return r;
}

Bytes withMode(std::uint16_t mode) {
    return Bytes{static_cast<std::uint8_t>(mode & 0xFF), static_cast<std::uint8_t>(mode >> 8)};
}

// A unit's length is a multiple of four; the rounding bytes are not read.
void padToFour(Bytes& unit) {
    while (unit.size() % 4 != 0) {
        unit.push_back(0);
    }
}

Bytes rawUnit(const Colour& c) {
    Bytes unit = withMode(kRaw);
    const Bytes r = record(c);
    unit.insert(unit.end(), r.begin(), r.end());
    padToFour(unit);
    return unit;
}

// Runs of equal bytes as (value, count) pairs, at most 255 a pair.
Bytes runPairUnit(const Colour& c) {
    Bytes unit = withMode(kRunPairs);
    const Bytes r = record(c);
    for (std::size_t i = 0; i < r.size();) {
        std::size_t j = i;
        while (j < r.size() && r[j] == r[i] && j - i < 255) {
            ++j;
        }
        unit.push_back(r[i]);
        unit.push_back(static_cast<std::uint8_t>(j - i));
        i = j;
    }
    padToFour(unit);
    return unit;
}

// Every byte of the record is 0: a record without a name and without colour.
Bytes blankFillUnit() {
    Bytes unit = withMode(kFill);
    unit.resize(8, 0);
    return unit;
}

struct Library {
    const char* file;
    std::vector<Bytes> units;
};

std::vector<Library> libraries() {
    return {
        {"DIC.dat",
         {rawUnit({"Sample Vermilion", 0, 80, 95, 0}), rawUnit({"Sample Leaf", 70, 0, 100, 10}),
          rawUnit({"Sample Ink Blue", 100, 70, 0, 20})}},
        {"TOYO.dat",
         {runPairUnit({"Sample Lemon", 0, 5, 90, 0}), runPairUnit({"Sample Plum", 40, 90, 20, 15}),
          runPairUnit({"Sample Slate", 30, 15, 10, 60})}},
        {"Pantone.dat",
         {runPairUnit({"Sample Coral", 0, 60, 50, 0}), runPairUnit({"Sample Teal", 85, 10, 45, 5}),
          rawUnit({"Sample Sand", 5, 12.5f, 35, 2.5f})}},
        {"Mine.dat",
         {rawUnit({"House Red", 0, 100, 100, 0}), rawUnit({"House Grey", 0, 0, 0, 45})}},
        {"Blanks.dat", {blankFillUnit(), rawUnit({"Sample Gold", 10, 25, 80, 5}), blankFillUnit()}},
        {"Separators.dat",
         {rawUnit({"Sample Rose", 0, 45, 10, 0}), blankFillUnit(),
          rawUnit({"Sample Moss", 45, 20, 90, 30})}},
    };
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "make-sample-libraries: %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int why = errno;
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make-sample-libraries: %s: %s\n", path.c_str(),
                     std::strerror(written ? errno : why));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* const usage =
        "usage: make-sample-libraries FOLDER\n"
        "Writes a few spot colour libraries (every record coding) into FOLDER.\n";
    // An option is never taken for a folder to make: "--help" asks for the usage, and any other
    // word starting with "-" is a mistake (a folder of that name is written "./-name").
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("make-sample-libraries %s\n", COLORPANE_VERSION);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        if (argc == 2) std::fprintf(stderr, "make-sample-libraries: unknown option %s\n", argv[1]);
        std::fputs(usage, stderr);
        return 2;
    }
    const std::string folder = argv[1];
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "make-sample-libraries: %s: %s\n", folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    for (const Library& library : libraries()) {
        // The header is not interpreted; it names the file for a person with a hex viewer.
        Bytes bytes(kHeaderSize, 0);
        const std::string title = std::string("sample spot colour library ") + library.file;
        std::memcpy(bytes.data(), title.data(), title.size());
        for (const Bytes& unit : library.units) {
            bytes.insert(bytes.end(), unit.begin(), unit.end());
        }
        if (!writeFile(folder + "/" + library.file, bytes)) {
            return 1;
        }
    }
    return 0;
}
