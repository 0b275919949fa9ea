// Runs the built colorpane-tool as a person would and checks what it writes where.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/plugin/substitution/LibraryEncoder.h"

namespace {

using namespace library_encoder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// What one run of the tool left behind. A status of -1 stands for a run that did not end by a
// normal exit, so it matches none of the statuses the tests expect.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps a text in single quotes for the shell that std::system starts. A quote inside closes the
// quoting, adds an escaped quote and opens it again: a'b becomes 'a'\''b'. An empty text becomes
// '', so an empty argument still reaches the tool as an argument.
std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Reads a whole file as bytes. A file that does not exist gives an empty string, which run()
// relies on when standard output was redirected away from the file "out".
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture that gives each test a new folder with an empty "libs" folder in it. Tests fill it
// through library(), call run() and compare the status and the two captured streams. The capture
// files lie beside "libs", not in it.
class Tool : public ::testing::Test {
  protected:
    void SetUp() override {
        // A writable array, since mkdtemp puts the real name over the X characters. If it fails,
        // the fatal assertion ends SetUp and the test body does not run.
        char tmpl[] = "/tmp/cptoolXXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        libs = dir + "/libs";
        std::filesystem::create_directory(libs);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the tool with the given arguments; `language` is the environment's language (empty:
    // none, so the development region applies and European mode is off). `output` redirects
    // standard output (">/dev/full"); by default it is kept in `out`. `environment` holds
    // further settings ("NAME=value ...").
    ToolRun run(const std::vector<std::string>& args, const std::string& language = "",
                const std::string& output = "", const std::string& environment = "") {
        // Language and encoding settings of the person running the tests are taken away, so that
        // they cannot change the answers. The C locale keeps system messages such as "No such file
        // or directory" in English, as the tests expect them.
        std::string cmd =
            "env -u LANGUAGE -u LC_MESSAGES -u NSDefaultCStringEncoding LC_ALL=C LANG=C";
        if (!environment.empty()) {
            cmd += ' ';
            // Goes in unquoted, so that the shell splits one text into several NAME=value words.
            // It must stand before the tool's path, because env takes the first word without "="
            // as the command to start.
            cmd += environment;
        }
        if (!language.empty()) {
            cmd += " LANGUAGE=";
            cmd += language;
        }
        // Appended piece by piece: g++ 12 at -O3 takes a prepended literal for an overlap.
        cmd += ' ';
        cmd += shellQuoted(std::string(COLORPANE_BIN_DIR) + "/colorpane-tool");
        for (const auto& a : args) {
            cmd += ' ';
            cmd += shellQuoted(a);
        }
        // Without this, a run whose output is redirected elsewhere would find the text of the run
        // before it and report it as its own. The file "err" needs no such step, as every run
        // writes it anew.
        std::filesystem::remove(dir + "/out");
        if (output.empty()) {
            cmd += " >";
            cmd += shellQuoted(dir + "/out");
        } else {
            cmd += ' ';
            // Unquoted on purpose: the shell has to read it as a redirection such as ">/dev/full"
            // or ">&-".
            cmd += output;
        }
        cmd += " 2>";
        cmd += shellQuoted(dir + "/err");
        ToolRun r;
        const int status = std::system(cmd.c_str());
        // std::system answers a wait status and not an exit code: on Linux an exit with 2 arrives
        // as 512. WEXITSTATUS has a meaning only after WIFEXITED has said yes.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(dir + "/out");
        r.err = slurp(dir + "/err");
        return r;
    }

    // Writes the encoded units as one library file into the folder the tests name as FOLDER. The
    // name is used byte for byte, so it may also hold bytes that are not UTF-8.
    void library(const std::string& name, const std::vector<Bytes>& units) {
        writeFile(libs + "/" + name, libraryFile(units));
    }

    // The label the tool shows for spot cells, as it reads it from the bundle.
    std::string spotLabelShown() {
        // The label depends on whether the plug-in bundle is found, since the tool falls back to
        // the key itself. It is therefore cut out of a real answer, from the line: source cell
        // "(LABEL) = (X)".
        const ToolRun r = run({"option-string", "X"});
        const auto open = r.out.find("source cell \"(");
        const auto close = r.out.find(") = (X)");
        if (open == std::string::npos || close == std::string::npos) {
            return "?";
        }
        // 14 is the length of the opening marker, from "source" up to and including the bracket.
        // The label starts behind it and ends where the closing marker begins.
        return r.out.substr(open + 14, close - open - 14);
    }

    std::string dir;
    std::string libs;
};

// Builds a record with a name and four ink values in percent: 10 is shown as 10.000000 in the
// record string and as 0.100000 in a cell's colour. The other fields keep the defaults of Record.
Record colour(std::string name, float c, float m, float y, float k) {
    Record r;
    r.name = std::move(name);
    r.cyan = c;
    r.magenta = m;
    r.yellow = y;
    r.black = k;
    return r;
}

// Help is answered before the operands are counted, so "library --help" succeeds without a FOLDER,
// and "-h" after another option succeeds without a STRING.
TEST_F(Tool, HelpGoesToStandardOutput) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"library", "--help"}, {"option-string", "--europe", "-h"}}) {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_THAT(r.out,
                    HasSubstr("colorpane-tool library [--json] [--encoding NAME] FOLDER NAME..."));
        EXPECT_THAT(r.err, IsEmpty());
    }
}

TEST_F(Tool, UsageErrorsGoToStandardErrorWithAFailingStatus) {
    // Some rows depend on how words are consumed. In "--plate X" and "--library X" the X becomes
    // the option's value, so no STRING is left. "--plate --europe" does not take the next option
    // as its value, and "--plate=" with nothing behind it counts as no value. The rows with /tmp
    // fail on the command line, before the folder is looked at.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "no command"},
        {{"frobnicate"}, "unknown command frobnicate"},
        {{"library"}, "library needs a FOLDER"},
        {{"library", "/tmp"}, "library needs a FOLDER"},
        {{"library", "--yaml", "/tmp", "DIC.dat"}, "unknown option --yaml"},
        {{"library", "--json", "--json", "/tmp", "DIC.dat"}, "--json given twice"},
        {{"option-string"}, "option-string needs a STRING"},
        {{"option-string", "--plate", "X"}, "option-string needs a STRING"},
        {{"option-string", "--library", "X"}, "option-string needs a STRING"},
        {{"option-string", "--colour", "X"}, "unknown option --colour"},
        {{"option-string", "--plate", "--europe", "X"}, "--plate needs a value (KEY)"},
        {{"option-string", "--plate=", "X"}, "--plate needs a value (KEY)"},
        {{"option-string", "--plate", "KW2CPressSimZSpot", "X"},
         "--plate \"KW2CPressSimZSpot\" is not a plate"},
        {{"option-string", "--europe", "--europe", "X"}, "--europe given twice"},
        {{"option-string", "X", "Y"}, "option-string takes one STRING"},
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c.args);
        // Several rows share a status, so the expected message goes into the failure text to tell
        // which row broke.
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_THAT(r.out, IsEmpty()) << c.says;
        EXPECT_THAT(r.err, HasSubstr("colorpane-tool: " + c.says)) << r.err;
        EXPECT_THAT(r.err, HasSubstr("usage:")) << c.says;
    }
}

TEST_F(Tool, OptionsTakeEitherFormAndStandAnywhere) {
    // --plate=KEY, options after the STRING, and a STRING after "--" that looks like an option.
    const ToolRun eq = run({"option-string", "=C10M0Y0K0", "--plate=KW2CPressSimCSpot"});
    EXPECT_EQ(eq.status, 0) << eq.err;
    // The header names the plate from the option and calls it "process"; without --plate the tool
    // would have taken the spot plate.
    EXPECT_THAT(eq.out, HasSubstr("plate \"KW2CPressSimCSpot\" process"));
    const ToolRun dashed = run({"option-string", "--", "--odd"});
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    // The default spot plate lists entries, so the text behind "--" shows up whole as the first
    // one.
    EXPECT_THAT(dashed.out, HasSubstr("entry 1 \"--odd\""));
}

TEST_F(Tool, AFolderThatIsNotThereIsAnError) {
    // The library exists so that the second case can name a regular file as its FOLDER: the check
    // asks for a folder, not merely for something at that path.
    library("DIC.dat", {rawUnit(recordBytes(colour("D", 0, 0, 0, 0)))});
    const std::string nowhere = dir + "/nowhere";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"library", nowhere, "DIC.dat"},
             {"library", "--json", libs + "/DIC.dat", "DIC.dat"},
             {"option-string", "--library", nowhere, "DIC.dat", "D"}}) {
        const ToolRun r = run(args);
        // The command line itself is well formed here, hence status 1 and no usage text, unlike
        // the errors that end with 2. Nothing is on standard output because the folder is checked
        // before any answer is written.
        EXPECT_EQ(r.status, 1) << args[1];
        EXPECT_THAT(r.out, IsEmpty()) << args[1];
        EXPECT_THAT(r.err, HasSubstr("is not a folder")) << args[1];
        EXPECT_THAT(r.err, Not(HasSubstr("usage:"))) << args[1];
    }
}

TEST_F(Tool, LibraryShowsEachFileAndColourInLoadOrder) {
    // One value in each of the two extra arrays shows where they stand in the record string: the
    // further numbers come before the four inks, the integers after them.
    Record dic1 = colour("DIC 1", 10, 20, 30, 40);
    dic1.further[0] = 1.5f;
    dic1.integers[0] = 7;
    library("DIC.dat", {rawUnit(recordBytes(dic1)), fillUnit(0)});
    library("TOYO.dat", {runPairUnit(recordBytes(colour("T\"1", 0, 0, 0, 100)))});
    // The second unit cannot be decoded. The colour before it is still shown, the file's result is
    // -1, and standard error counts the one colour that loaded.
    library("bad.dat", {rawUnit(recordBytes(colour("B", 1, 1, 1, 1))), Bytes{99, 0, 0, 0}});

    const ToolRun r =
        run({"library", libs, "TOYO.dat", "bad.dat", "../DIC.dat", "missing.dat", "DIC.dat"});
    // One bad and one missing file do not fail the pass, because other files loaded.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "colorpane-tool: " + libs +
                         "/bad.dat: a record could not be decoded (1 colour before it loaded)\n"
                         "colorpane-tool: " +
                         libs + "/missing.dat: skipped (No such file or directory)\n");
    // The files are asked for as TOYO, bad, DIC but answered as DIC, TOYO, bad: the known names
    // come first, the rest follow. The last number of a record string counts through the whole
    // pass, 0 to 3 here, and does not start again with each file. DIC.dat holds two records, so
    // its result is 256 + 2 * 296 = 848; one record gives 552.
    EXPECT_EQ(r.out,
              "file \"DIC.dat\" path \"" + libs +
                  "/DIC.dat\"\n"
                  "  colour \"DIC 1\" record "
                  "\"1.500000,0.000000,0.000000,10.000000,20.000000,30.000000,40.000000,7,0,0,0\" "
                  "item \"     DIC 1\"\n"
                  "  colour \"\" record "
                  "\"0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0,0,0,1\" "
                  "item \"     \"\n"
                  "  result 848\n"
                  "file \"TOYO.dat\" path \"" +
                  libs +
                  "/TOYO.dat\"\n"
                  "  colour \"T\\\"1\" record "
                  "\"0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,100.000000,0,0,0,2\" "
                  "item \"     T\\\"1\"\n"
                  "  result 552\n"
                  "file \"bad.dat\" path \"" +
                  libs +
                  "/bad.dat\"\n"
                  "  colour \"B\" record "
                  "\"0.000000,0.000000,0.000000,1.000000,1.000000,1.000000,1.000000,0,0,0,3\" "
                  "item \"     B\"\n"
                  "  result -1\n"
                  "file \"missing.dat\" path \"" +
                  libs +
                  "/missing.dat\"\n"
                  "  result skipped\n"
                  "refused \"../DIC.dat\" (not a file name inside the folder)\n");
}

// The libraries' names are read in the encoding the run names: --encoding, else the user
// default from the environment, else ISO 8859-1; an encoding the system does not convert is
// refused by its name.
TEST_F(Tool, NamesAreReadInTheEncodingOfTheRun) {
    // In Shift_JIS these four bytes are two characters, and the plain "{" is the second byte of
    // the latter. In ISO 8859-1 they are four characters, which the tool shows as UTF-8: 0x93
    // becomes C2 93 and 0xFA becomes C3 BA.
    library("DIC.dat", {rawUnit(recordBytes(colour("\x93\xFA\x96{", 1, 2, 3, 4)))});
    // The third row sets both sources to different encodings, which shows that the option wins
    // over the environment. It also gives the name in lower case and in the "=" form.
    const struct {
        std::vector<std::string> options;
        const char* environment;
        const char* name;  // as shown
    } cases[] = {
        {{}, "", "\xC2\x93\xC3\xBA\xC2\x96{"},
        {{"--encoding", "SHIFT_JIS"}, "", "日本"},
        {{"--encoding=shift_jis"}, "NSDefaultCStringEncoding=UTF-8", "日本"},
        {{}, "NSDefaultCStringEncoding=SHIFT_JIS", "日本"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        std::vector<std::string> args = {"library"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {libs, "DIC.dat"});
        const ToolRun r = run(args, "", "", c.environment);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr(std::string("colour \"") + c.name + "\""));
    }
    // --library takes just the folder as its value. DIC.dat is then an operand, and the last
    // operand is the STRING, given here in UTF-8 whatever the encoding of the library.
    const ToolRun string = run(
        {"option-string", "--encoding", "SHIFT_JIS", "--library", libs, "DIC.dat", "日本=DIC 2"});
    EXPECT_EQ(string.status, 0) << string.err;
    EXPECT_THAT(string.out, HasSubstr("(日本)"));

    const ToolRun unknown = run({"library", "--encoding", "NO-SUCH-9", libs, "DIC.dat"});
    // An encoding that cannot be converted counts as a wrong command line, so it gives 2 and is
    // refused before any file is read.
    EXPECT_EQ(unknown.status, 2);
    EXPECT_THAT(unknown.err, HasSubstr("colorpane-tool: --encoding \"NO-SUCH-9\": an encoding "
                                       "this system does not convert\n"));
    EXPECT_EQ(unknown.out, "");
    // No library is involved, yet the run is refused: the encoding is settled before the operands
    // are looked at.
    const ToolRun byDefault =
        run({"option-string", "X"}, "", "", "NSDefaultCStringEncoding=NO-SUCH-9");
    EXPECT_EQ(byDefault.status, 2);
    EXPECT_THAT(byDefault.err, HasSubstr("the user default NSDefaultCStringEncoding names "
                                         "\"NO-SUCH-9\", an encoding this system does not "
                                         "convert"));
}

TEST_F(Tool, APassThatLoadsNothingFailsWithEachReason) {
    // A folder with a library's name: it exists, so it needs a reason other than that of a missing
    // file.
    std::filesystem::create_directory(libs + "/sub.dat");
    library("locked.dat", {rawUnit(recordBytes(colour("L", 0, 0, 0, 0)))});
    // TearDown can still delete this file, since removing a name needs rights on the folder that
    // holds it and not on the file.
    std::filesystem::permissions(libs + "/locked.dat", std::filesystem::perms::none);
    const bool root = ::geteuid() == 0;  // the superuser reads what is locked
    const ToolRun r = run({"library", libs, "missing.dat", "sub.dat", "locked.dat", "a/b"});
    // As superuser locked.dat loads and the pass succeeds, so the status and these two messages
    // are checked for other users only. The reasons for the other names hold either way.
    if (!root) {
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(libs + "/locked.dat: cannot be read (Permission denied)"));
        EXPECT_THAT(r.err, HasSubstr("colorpane-tool: no library of the pass could be loaded"));
    }
    EXPECT_THAT(r.err, HasSubstr(libs + "/missing.dat: skipped (No such file or directory)"));
    EXPECT_THAT(r.err, HasSubstr(libs + "/sub.dat: skipped (it is a folder)"));
    EXPECT_THAT(r.out, HasSubstr("refused \"a/b\""));

    // Refused names only: nothing loads either.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"library", libs, "..", "a/b"}, {"library", "--json", libs, "sub.dat", "."}}) {
        const ToolRun none = run(args);
        // A refused name gets no result of its own, so the first pass ends with an empty list of
        // results, which counts as nothing loaded.
        EXPECT_EQ(none.status, 1) << args.back();
        EXPECT_THAT(none.err, HasSubstr("no library of the pass could be loaded"));
    }
}

TEST_F(Tool, OutputThatCannotBeWrittenFails) {
    library("DIC.dat", {rawUnit(recordBytes(colour("D", 0, 0, 0, 0)))});
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"library", libs, "DIC.dat"}, {"option-string", "X"}, {"--help"}}) {
        // On Linux every write to /dev/full fails as if the disk were full. The three commands
        // cover both ways of writing: "library" in pieces, the others in one go.
        const ToolRun r = run(args, "", ">/dev/full");
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_THAT(r.err, HasSubstr("colorpane-tool: standard output: No space left on device"));
    }
    // Here the shell closes standard output before the tool starts. The tool notices this at its
    // start, with another wording than a failed write, so only the common beginning of the message
    // is compared.
    const ToolRun closed = run({"option-string", "X"}, "", ">&-");
    EXPECT_EQ(closed.status, 1);
    EXPECT_THAT(closed.err, HasSubstr("colorpane-tool: standard output"));
}

TEST_F(Tool, TheSampleLibrariesLoadWithEveryCoding) {
    const std::string samples = std::string(COLORPANE_BIN_DIR) + "/../samples/libraries";
    // Each file: its first unit's mode word and how many records it holds.
    const struct {
        const char* name;
        int firstMode;
        int records;
    } files[] = {{"DIC.dat", 16, 3},  {"TOYO.dat", 32, 3},   {"Pantone.dat", 32, 3},
                 {"Mine.dat", 16, 2}, {"Blanks.dat", 64, 3}, {"Separators.dat", 16, 3}};
    // The names are passed in the order of the table, which is also the load order, so the record
    // numbers checked at the end can be worked out from it.
    std::vector<std::string> args = {"library", samples};
    for (const auto& f : files) {
        const std::string bytes = slurp(samples + "/" + f.name);
        // Must be a fatal check: the next step reads bytes 256 and 257, which a shorter or missing
        // file does not have.
        ASSERT_GT(bytes.size(), 258u) << f.name;
        // The mode word is stored low byte first: the bytes 0x20 0x00 give 32. The casts keep a
        // byte of 0x80 or more from turning negative where char is signed.
        EXPECT_EQ(static_cast<unsigned char>(bytes[256]) | static_cast<unsigned char>(bytes[257])
                                                               << 8,
                  f.firstMode)
            << f.name;
        args.push_back(f.name);
    }
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, IsEmpty());
    for (const auto& f : files) {
        EXPECT_THAT(r.out, HasSubstr(std::string("file \"") + f.name + "\" path \"" + samples +
                                     "/" + f.name + "\"\n"));
        // The expected result follows from the number of records: three give 256 + 888 = 1144, two
        // give 848.
        EXPECT_THAT(r.out, HasSubstr("  result " + std::to_string(256 + 296 * f.records) + "\n"));
    }
    // The fill units decode to blank records, the run pairs to the colours written.
    EXPECT_THAT(r.out, HasSubstr("colour \"\" record \"0.000000,0.000000,0.000000,0.000000,"
                                 "0.000000,0.000000,0.000000,0,0,0,11\""));
    // The last number is the record's place in the whole pass. DIC, TOYO and Pantone hold three
    // each, so 8 is the last of Pantone.dat; Mine.dat takes 9 and 10, and the blank record
    // numbered 11 is the first of Blanks.dat.
    EXPECT_THAT(r.out, HasSubstr("colour \"Sample Sand\" record \"0.000000,0.000000,0.000000,"
                                 "5.000000,12.500000,35.000000,2.500000,0,0,0,8\""));
}

TEST_F(Tool, LibraryAsJson) {
    library("DIC.dat", {rawUnit(recordBytes(colour("D", 0, 50, 0, 0)))});
    const ToolRun r = run({"library", "--json", libs, "DIC.dat", "none.dat", "."});
    EXPECT_EQ(r.status, 0);
    // Compared as a whole, since the document is put together in pieces and a wrong comma or
    // bracket would show nowhere else. A file that was skipped keeps its place with an empty
    // colour list and null as its result; a refused name appears only in the last list.
    EXPECT_EQ(r.out,
              "{\"files\":[{\"name\":\"DIC.dat\",\"path\":\"" + libs +
                  "/DIC.dat\",\"colours\":[{\"name\":\"D\",\"record\":"
                  "\"0.000000,0.000000,0.000000,0.000000,50.000000,0.000000,0.000000,0,0,0,0\","
                  "\"item\":\"     D\"}],\"result\":552},"
                  "{\"name\":\"none.dat\",\"path\":\"" +
                  libs + "/none.dat\",\"colours\":[],\"result\":null}],\"refused\":[\".\"]}\n");
}

// JSON is UTF-8: a file name given in another encoding (its bytes as they are) has each of its
// bytes that are not UTF-8 read as U+FFFD; the plain answer keeps the bytes.
TEST_F(Tool, JsonStaysUtf8ForNamesThatAreNot) {
    const std::string latin1 = "Farbe-\xE4\xF6.dat";  // ISO 8859-1 "Farbe-äö.dat"
    library(latin1, {rawUnit(recordBytes(colour("D", 0, 50, 0, 0)))});
    // The last name is refused for its slash, so the replacement is checked in the "refused" list
    // as well as in "name".
    const ToolRun json = run({"library", "--json", libs, latin1, "\xFF/x"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out, HasSubstr("{\"name\":\"Farbe-\xEF\xBF\xBD\xEF\xBF\xBD.dat\",\"path\":"));
    EXPECT_THAT(json.out, HasSubstr("\"result\":552"));
    EXPECT_THAT(json.out, HasSubstr("\"refused\":[\"\xEF\xBF\xBD/x\"]"));
    // No raw byte may be left in the document, which also covers the path that holds the same
    // name.
    EXPECT_THAT(json.out, Not(HasSubstr("\xE4")));
    const ToolRun plain = run({"library", libs, latin1});
    EXPECT_THAT(plain.out, HasSubstr("file \"" + latin1 + "\" path"));
}

// Each colour is written as it is read: the memory of a pass does not grow with the libraries
// (a thousand colours against two hundred thousand, the largest resident size of each run).
TEST_F(Tool, LibraryMemoryStaysFlatAsLibrariesGrow) {
#ifdef COLORPANE_SANITIZED
    GTEST_SKIP() << "the address sanitizer keeps freed memory for a while: sizes say nothing";
#endif
    // Numbers the colour names so that they differ, and gives each colour a unit of its own, so
    // the file grows with the count.
    auto makeLibrary = [&](const std::string& name, int colours) {
        std::vector<Bytes> units;
        units.reserve(static_cast<std::size_t>(colours));
        for (int i = 0; i < colours; ++i) {
            units.push_back(
                runPairUnit(recordBytes(colour("Colour " + std::to_string(i), 1, 2, 3, 4))));
        }
        library(name, units);
    };
    makeLibrary("Small.dat", 1000);
    makeLibrary("Large.dat", 200000);
    auto largestResident = [&](const std::string& name) {
        // The tool is started directly instead of through run(), because wait4 gives the resource
        // use of the very child it waits for, with no shell in between.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            // If execl returns, the tool could not be started. _exit then ends the child at once,
            // without running the exit handlers it shares with the test program, and 127 makes the
            // status check in the parent fail.
            const std::string tool = std::string(COLORPANE_BIN_DIR) + "/colorpane-tool";
            ::execl(tool.c_str(), tool.c_str(), "library", libs.c_str(), name.c_str(), nullptr);
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        EXPECT_EQ(::wait4(pid, &status, 0, &usage), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
        // Linux counts ru_maxrss in KiB, the unit named in the message below.
        return static_cast<double>(usage.ru_maxrss);
    };
    const double small = largestResident("Small.dat");
    const double large = largestResident("Large.dat");
    // Two hundred times the colours may add less than a fifth to the peak: with 10000 KiB for the
    // small library, the large one must stay below 12000 KiB. The margin absorbs variation between
    // runs.
    EXPECT_LT(large, small * 1.2) << "largest resident size: " << small << " KiB for 1000 colours, "
                                  << large << " KiB for 200000";
}

TEST_F(Tool, SpotPlateStringWithItsLibraryColours) {
    // DIC 1 is the one name with a known colour. The others in the string are not in the library,
    // and their cells show four zeros.
    library("DIC.dat", {rawUnit(recordBytes(colour("DIC 1", 10, 20, 30, 40)))});
    const std::string label = spotLabelShown();
    const ToolRun r = run({"option-string", "--library", libs, "DIC.dat",
                           "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,,A=B=C=D"});
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.err, IsEmpty());
    const std::string spot = "\"(" + label + ") = (";
    // The string shows each form once: "=" leads to a spot colour, "==" to ink values, and too
    // many "=" to no destination, though the source is kept. The empty piece between the two
    // commas is dropped, which leaves three entries.
    EXPECT_EQ(r.out,
              "library \"DIC.dat\" result 552 colours 1\n"
              "plate \"KW2CPressSimSSpot\" spot europe no\n"
              "entry 1 \"DIC 1=DIC 2\"\n"
              "  source \"DIC 1\"\n"
              "  destination spot \"DIC 2\"\n"
              "  source cell " +
                  spot +
                  "DIC 1)\" colour 0.100000 0.200000 0.300000 0.400000\n"
                  "  destination cell " +
                  spot +
                  "DIC 2)\" colour 0.000000 0.000000 0.000000 0.000000\n"
                  "entry 2 \"TOYO 5==C0.00M50.00Y100.00K0.00\"\n"
                  "  source \"TOYO 5\"\n"
                  "  destination cmyk\n"
                  "  source cell " +
                  spot +
                  "TOYO 5)\" colour 0.000000 0.000000 0.000000 0.000000\n"
                  "  destination cell \"(C,M,Y,K) = (0.00,50.00,100.00,0.00)\" "
                  "colour 0.000000 0.500000 1.000000 0.000000\n"
                  "entry 3 \"A=B=C=D\"\n"
                  "  source \"A\"\n"
                  "  destination none\n"
                  "  source cell " +
                  spot +
                  "A)\" colour 0.000000 0.000000 0.000000 0.000000\n"
                  "  destination cell none\n"
                  "entries 3\n");
}

TEST_F(Tool, EuropeanModeFromTheOptionOrTheLanguage) {
    // In European mode the comma belongs to the numbers and the semicolon parts the entries, so
    // this is two entries.
    const std::string european = "TOYO 5==C0,00M50,00Y100,00K0,00;DIC 9";
    const ToolRun byOption = run({"option-string", "--europe", european});
    const ToolRun byLanguage = run({"option-string", european}, "de");
    EXPECT_THAT(byOption.out, HasSubstr("europe yes\n"));
    EXPECT_THAT(byOption.out,
                HasSubstr("destination cell \"(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)\" colour "
                          "0.000000 0.500000 1.000000 0.000000\n"));
    EXPECT_THAT(byOption.out, HasSubstr("entries 2\n"));
    // No option is given in this run; the language "de" alone turns the mode on.
    EXPECT_THAT(byLanguage.out, HasSubstr("europe yes\n"));
    EXPECT_THAT(byLanguage.out, HasSubstr("(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)"));
    // Without European mode the same string comes apart at the commas of its numbers.
    const ToolRun plain = run({"option-string", european});
    EXPECT_THAT(plain.out, HasSubstr("europe no\n"));
    // The four commas cut the string into "TOYO 5==C0", "00M50", "00Y100", "00K0" and "00;DIC 9".
    EXPECT_THAT(plain.out, HasSubstr("entries 5\n"));
}

TEST_F(Tool, ProcessPlateDestinations) {
    // The blank record in front makes sure that DIC 2 is found by its name and not because it
    // comes first.
    library("mine.dat", {fillUnit(0), rawUnit(recordBytes(colour("DIC 2", 0, 100, 50, 0)))});
    // A process plate has one destination instead of a list. Ink values are shown as given, with
    // two decimals, and again as fractions: 10,5 reads as 10,50 and 0.105000. A spot name takes
    // its fractions from the library, an unlisted name is "unknown", and an empty string means no
    // destination with four zeros.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--plate", "KW2CPressSimCSpot", "=C10M20Y30K40"},
         "destination cmyk 10.00 20.00 30.00 40.00 colour 0.100000 0.200000 0.300000 0.400000\n"},
        {{"--plate", "KW2CPressSimKSpot", "--europe", "=C10,5M0Y0K0"},
         "destination cmyk 10,50 0,00 0,00 0,00 colour 0.105000 0.000000 0.000000 0.000000\n"},
        {{"--plate", "KW2CPressSimMSpot", "--library", libs, "mine.dat", "DIC 2"},
         "destination spot \"DIC 2\" colour 0.000000 1.000000 0.500000 0.000000\n"},
        {{"--plate", "KW2CPressSimYSpot", "NOWHERE"},
         "destination spot \"NOWHERE\" colour unknown\n"},
        {{"--plate", "KW2CPressSimYSpot", ""},
         "destination none colour 0.000000 0.000000 0.000000 0.000000\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"option-string"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << c.line;
        // Stops before yes or no, because the rows differ in their number format.
        EXPECT_THAT(r.out, HasSubstr(" process europe "));
        EXPECT_THAT(r.out, HasSubstr(c.line));
        EXPECT_THAT(r.out, Not(HasSubstr("entry")));
    }
}

}  // namespace
