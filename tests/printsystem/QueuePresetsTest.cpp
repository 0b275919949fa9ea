// A queue's defaults and presets where the print system keeps them: lpoptions files (the
// system's and the user's) and destination instances, seen through colorpane-host and through
// the print system's own clients (lpoptions, lp) of the tests' own scheduler.

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <filesystem>
#include <fstream>

#include "kit/foundation/PropertyList.h"
#include "printsystem/JobOptionReader.h"
#include "printsystem/PpdReader.h"
#include "tests/hostprogram/HostProgram.h"
#include "tests/support/CupsScheduler.h"

namespace {

const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";
const char* const kPdf =
    "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// The scheduler with the queue "press" of the written PPD; every program runs with a home and
// a configuration folder of the test's own, so the user's and the system's lpoptions files
// are the test's.
class QueuePresets : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(scheduler.start(), "");
        home = scheduler.folder() + "/home";
        configuration = scheduler.folder() + "/client";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(configuration);
        const std::string ppd = scheduler.folder() + "/written.ppd";
        ASSERT_EQ(run({kHost, "--write-ppd", ppd}).status, 0);
        ASSERT_EQ(scheduler.addQueue("press", ppd), "");
        document = scheduler.folder() + "/proof.pdf";
        std::ofstream(document) << kPdf;
    }

    Ran run(const std::vector<std::string>& argv, const std::string& setting = "") {
        Ran r;
        std::vector<std::string> environment = {"HOME=" + home, "CUPS_SERVERROOT=" + configuration};
        if (!setting.empty()) {
            environment.push_back(setting);
        }
        r.status = scheduler.run(argv, &r.out, &r.err, environment);
        return r;
    }
    Ran host(std::vector<std::string> args) {
        args.insert(args.begin(), kHost);
        return run(args);
    }
    std::string session(const std::string& lines) {
        std::string path = scheduler.folder() + "/session" + std::to_string(++files);
        std::ofstream(path) << lines;
        return path;
    }
    std::string optionsFile(const std::map<std::string, std::string>& values) {
        kit::NSDictionary d;
        for (const auto& [k, v] : values) {
            d[k] = kit::PropertyList(v);
        }
        std::string path = scheduler.folder() + "/options" + std::to_string(++files) + ".plist";
        EXPECT_TRUE(kit::writePropertyListToFile(kit::PropertyList(d), path, false));
        return path;
    }
    // The options that `lpoptions -p DEST` lists, read with the print system's own parser.
    std::map<std::string, std::string> listed(const std::string& destination) {
        Ran r = run({"lpoptions", "-p", destination});
        EXPECT_EQ(r.status, 0) << r.err;
        cups_option_t* options = nullptr;
        int count = cupsParseOptions(r.out.c_str(), 0, &options);
        std::map<std::string, std::string> out;
        for (int i = 0; i < count; ++i) {
            out[options[i].name] = options[i].value;
        }
        cupsFreeOptions(count, options);
        return out;
    }

    test_support::CupsScheduler scheduler;
    std::string home;
    std::string configuration;
    std::string document;
    int files = 0;
};

TEST_F(QueuePresets, ASessionOnTheQueueStartsFromItsDefaultsAsLibcupsGivesThem) {
    // The PPD's default (set by an administrator), the system's lpoptions, the user's over it.
    ASSERT_EQ(run({"lpadmin", "-p", "press", "-o", "RgbRenderingIntent=Saturation"}).status, 0);
    std::ofstream(configuration + "/lpoptions")
        << "Dest press ColorMode=Gray RipMode=Appe BrightnessControl=3 PageSize=A3\n";
    Ran user = run({"lpoptions", "-p", "press", "-o", "BrightnessControl=2"});
    ASSERT_EQ(user.status, 0) << user.err;
    ASSERT_TRUE(std::filesystem::exists(home + "/.cups/lpoptions"));

    const std::string empty = session("");
    Ran onQueue = host({"--queue", "press", "--script", empty});
    ASSERT_EQ(onQueue.status, 0) << onQueue.err;
    std::map<std::string, std::string> options = host_e2e::options(onQueue.out);
    EXPECT_EQ(options["ColorMode"], "Gray");
    EXPECT_EQ(options["RipMode"], "Appe");
    EXPECT_EQ(options["BrightnessControl"], "2");
    EXPECT_EQ(options["RgbRenderingIntent"], "Saturation");
    // What the printer has no option for stays with the print system.
    EXPECT_EQ(options.count("PageSize"), 0u);
    // The window starts from the same values.
    Ran window = run({kHost, "--window", "--queue", "press", "--script", empty},
                     "QT_QPA_PLATFORM=offscreen");
    ASSERT_EQ(window.status, 0) << window.err;
    EXPECT_EQ(host_e2e::options(window.out), options);

    // Off the queue, the printer's own starting values.
    Ran off = host({"--script", empty});
    EXPECT_EQ(host_e2e::options(off.out)["ColorMode"], "Color");

    Ran missing = host({"--queue", "elsewhere", "--script", empty});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(host_e2e::contains(missing.err, "no queue \"elsewhere\"")) << missing.err;
}

TEST_F(QueuePresets, APresetIsSavedListedPrintedExactlyAndDeleted) {
    const std::map<std::string, std::string> texts = {
        {"CmykImageProfileName", "My Profile, with = signs.icc"},
        {"RgbImageCcModeCustomName", "Customer \"Web\" \\ coated, v2 = 出力 'x'"},
        {"TwoColorPressSimulationSpotSpotName",
         "DIC 101=TOYO 0101,DIC 102==C0.00M50.00Y100.00K0.00"},
        {"CmykDeviceLinkProfile", ""},
    };
    Ran saved = host({"--queue", "press", "--options", optionsFile(texts), "--script",
                      session("set ColorMode Gray\n"), "--save-preset", "proof"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::map<std::string, std::string> options = host_e2e::options(saved.out);
    ASSERT_GE(options.size(), 50u);
    EXPECT_EQ(options.at("ColorMode"), "Gray");

    // Every client of the print system lists it; an empty text is the PPD's no-text choice.
    std::map<std::string, std::string> instance = listed("press/proof");
    for (const auto& [key, value] : options) {
        SCOPED_TRACE(key);
        ASSERT_EQ(instance.count(key), 1u);
        // lpoptions shows a value in single quotes without escaping what it holds: a value with
        // quotes or backslashes is checked on the job and in the session below.
        if (value.find_first_of("'\"\\") == std::string::npos) {
            EXPECT_EQ(instance[key], value.empty() ? "None" : value);
        }
    }

    // lp prints with it: the job carries every value, texts whole, empty ones as None (never a
    // bare name, which the print system would take for true).
    Ran lp = run({"lp", "-H", "indefinite", "-d", "press/proof", document});
    ASSERT_EQ(lp.status, 0) << lp.err;
    std::size_t at = lp.out.find("press-");
    ASSERT_NE(at, std::string::npos) << lp.out;
    std::string error;
    const int jobId = std::stoi(lp.out.substr(at + 6));
    auto attributes = scheduler.jobAttributes("press", jobId, error);
    ASSERT_TRUE(attributes) << error;
    for (const auto& [key, value] : options) {
        SCOPED_TRACE(key);
        auto it = attributes->find(key);
        ASSERT_NE(it, attributes->end());
        // lp sends True and False as IPP booleans.
        std::string arrived = it->second.isString()  ? *it->second.string()
                              : it->second.boolean() ? (*it->second.boolean() ? "True" : "False")
                                                     : "(not one value)";
        EXPECT_EQ(arrived, value.empty() ? "None" : value);
    }

    // Whoever runs the press reads the pane's options back from the job exactly.
    host::ArrivedJob job = host::fetchJobAttributes(scheduler.server(), jobId);
    ASSERT_TRUE(job.ok()) << job.error;
    host::PpdReadResult ppd = host::readPpdFile(scheduler.folder() + "/written.ppd");
    ASSERT_TRUE(ppd.ok()) << ppd.error;
    std::map<std::string, std::string> read = host::readJobOptions(job.attributes, &ppd.ppd);
    for (const auto& [key, value] : options) {
        EXPECT_EQ(read[key], value) << key;
    }

    // A session from the preset starts from exactly the options saved.
    Ran again = host({"--queue", "press", "--preset", "proof", "--script", session("")});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(host_e2e::options(again.out), options);
    // A preset the queue does not have is refused with the ones it has.
    Ran other = host({"--queue", "press", "--preset", "prof", "--script", session("")});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(host_e2e::contains(other.err, "has no preset \"press/prof\" (its presets: proof)"))
        << other.err;

    Ran deleted = host({"--queue", "press", "--delete-preset", "proof"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    Ran gone = host({"--queue", "press", "--preset", "proof", "--script", session("")});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(host_e2e::contains(gone.err, "has no preset \"press/proof\" (it has none)"))
        << gone.err;
    EXPECT_EQ(gone.out, "");
}

TEST_F(QueuePresets, AValueTheFileCannotHoldIsRefusedByNameAndNothingIsWritten) {
    const std::string line(1000, 'L');
    struct Case {
        std::map<std::string, std::string> options;
        std::string preset;
        std::string reason;
    };
    const Case cases[] = {
        {{{"CmykImageProfileName", "Proof #2.icc"}}, "p", "CmykImageProfileName holds '#'"},
        {{{"RgbImageCcModeCustomName", "a\tb"}},
         "p",
         "RgbImageCcModeCustomName holds a control character"},
        {{{"ImageTonerCurveName", "None"}}, "p", "ImageTonerCurveName is \"None\""},
        {{{"CmykImageProfileName", line},
          {"ImageTonerCurveName", line},
          {"ImageUserAdjustName", line},
          {"RenderingProfileName", line},
          {"RgbImageCcModeCustomName", line},
          {"SpotColorCorrectionProfileName", line},
          {"TextTonerCurveName", line},
          {"TextUserAdjustName", line}},
         "p",
         "do not fit on one lpoptions line"},
        {{}, "two words", "the preset name \"two words\" cannot be written"},
        {{}, "press/x", "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Ran r = host(
            {"--queue", "press", "--options", optionsFile(c.options), "--save-preset", c.preset});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(host_e2e::contains(r.err, c.reason)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(home + "/.cups/lpoptions"));
    }
}

TEST_F(QueuePresets, TheSystemsPresetsAreEveryUsersAndOnlyTheSystemsDeleteRemovesThem) {
    std::ofstream(configuration + "/lpoptions") << "# the administrator's notes\n"
                                                   "Dest press RipMode=Appe\n";
    Ran saved = host({"--queue", "press", "--script", session("set ColorMode Gray\n"),
                      "--save-preset", "shared", "--system"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_FALSE(std::filesystem::exists(home + "/.cups/lpoptions"));
    std::ifstream in(configuration + "/lpoptions");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(
        text.rfind("# the administrator's notes\nDest press RipMode=Appe\nDest press/shared ", 0),
        0u)
        << text;
    EXPECT_EQ(listed("press/shared")["ColorMode"], "Gray");
    EXPECT_EQ(listed("press/shared")["CmykDeviceLinkProfile"], "None");

    Ran asUser = host({"--queue", "press", "--delete-preset", "shared"});
    EXPECT_EQ(asUser.status, 1);
    EXPECT_TRUE(host_e2e::contains(asUser.err, "is one of the system's")) << asUser.err;
    // Saved by the user under the same name (as the pop-up saves): the user's stands in front of
    // the system's for that user; deleting it brings the system's back.
    Ran own = host({"--queue", "press", "--script", session("set ColorMode Color\n"),
                    "--save-preset", "shared"});
    ASSERT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(listed("press/shared")["ColorMode"], "Color");
    Ran ownGone = host({"--queue", "press", "--delete-preset", "shared"});
    EXPECT_EQ(ownGone.status, 0) << ownGone.err;
    EXPECT_EQ(listed("press/shared")["ColorMode"], "Gray");
    Ran asSystem = host({"--queue", "press", "--delete-preset", "shared", "--system"});
    ASSERT_EQ(asSystem.status, 0) << asSystem.err;
    Ran gone = host({"--queue", "press", "--preset", "shared", "--script", session("")});
    EXPECT_EQ(gone.status, 1) << gone.out;

    Ran stray = host({"--system", "--queue", "press"});
    EXPECT_EQ(stray.status, 2);
    EXPECT_TRUE(host_e2e::contains(stray.err, "--system belongs to --save-preset")) << stray.err;
}

}  // namespace
