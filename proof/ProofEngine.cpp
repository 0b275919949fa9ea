#include "proof/ProofEngine.h"

#include <fcntl.h>
#include <lcms2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "proof/CmykLinks.h"
#include "proof/ProcessRun.h"
#include "proof/ProfileFiles.h"

namespace proof {

namespace {

namespace fs = std::filesystem;

// A folder of the render's own, readable by this user alone, removed with what Ghostscript
// left in it.
class PrivateFolder {
  public:
    PrivateFolder() {
        // The source object file names profiles in this folder and is read word by word: a
        // temporary folder whose path holds white space is passed over for /tmp.
        const char* base = std::getenv("TMPDIR");
        std::string folder = base != nullptr && *base ? base : "/tmp";
        if (folder.find_first_of(" \t\n") != std::string::npos) folder = "/tmp";
        std::string pattern = folder + "/colorpane-proof-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) _path = pattern;  // mkdtemp makes it 0700
    }
    ~PrivateFolder() {
        std::error_code ignored;
        if (!_path.empty()) fs::remove_all(_path, ignored);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

  private:
    std::string _path;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A document is checked before Ghostscript sees it, so that the common mistakes get their
// own words.
std::string checkDocument(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot read the document " + path + " (" + std::strerror(errno) + ")";
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!statted || !S_ISREG(info.st_mode)) return "the document " + path + " is not a file";
    if (info.st_size == 0) return "the document " + path + " is empty";
    return {};
}

std::string absolute(const std::string& path) {
    std::error_code error;
    fs::path p = fs::absolute(path, error);
    return error ? path : p.string();
}

// The profiles are copied into the private folder under plain names: the source object file
// that names them is read word by word, so a path with a space would not survive it.
bool copyInto(const std::string& from, const std::string& to, std::string& error) {
    std::error_code e;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, e);
    if (e) error = "cannot copy the profile " + from + " (" + e.message() + ")";
    return !e;
}

// Ghostscript's words: the first error line it wrote, without its stars.
std::string firstError(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find("Error");
        if (at == std::string::npos) continue;
        std::size_t start = line.find_first_not_of(" *", 0);
        return line.substr(start == std::string::npos ? 0 : start);
    }
    return {};
}

std::string lastLine(const std::string& output) {
    std::istringstream lines(output);
    std::string line, last;
    while (std::getline(lines, line)) {
        if (line.find_first_not_of(" \t") != std::string::npos) last = line;
    }
    const std::size_t start = last.find_first_not_of(" \t");
    return start == std::string::npos ? last : last.substr(start);
}

// A PDF says so in its first kilobyte (a few bytes of something else may come before).
bool isPdf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find("%PDF-") != std::string::npos;
}

const char kPageCountMark[] = "page count: ";

// The page count, asked in `folder`. The document's name reaches Ghostscript as a string
// (-s) and as a file argument, never inside PostScript text, so no name can change what the
// query does.
PageCount countIn(const ProofRequest& request, const std::string& folder,
                  const std::atomic<bool>* cancel) {
    PageCount count;
    const std::string document = absolute(request.document);
    std::vector<std::string> argv = {request.ghostscript, "-q",        "-dSAFER",
                                     "-dBATCH",           "-dNOPAUSE", "-dNOPROMPT"};
    const std::string print = std::string("(") + kPageCountMark + ") print ";
    if (isPdf(document)) {
        // The page tree alone: nothing is drawn, however long the document.
        argv.insert(
            argv.end(),
            {"-dNODISPLAY", "--permit-file-read=" + document, "-sCountedDocument=" + document, "-c",
             "CountedDocument (r) file runpdfbegin " + print + "pdfpagecount = quit"});
    } else {
        // PostScript tells its pages only by showing them: the whole program runs, to a device
        // that keeps nothing, and the device counts what was shown.
        argv.insert(argv.end(), {"-sDEVICE=nullpage", "-f", document, "-c",
                                 print + "currentpagedevice /PageCount get ="});
    }
    const std::string log = folder + "/count.log";
    const ProcessOutcome run = runProcess(argv, log, request.timeLimit, cancel);
    const std::string output = readAll(log);
    switch (run.end) {
        case ProcessEnd::NotStarted:
            count.error = "Ghostscript (" + request.ghostscript + ") cannot be run: " + run.reason;
            return count;
        case ProcessEnd::Cancelled: count.cancelled = true; return count;
        case ProcessEnd::TimedOut:
            count.error = "Ghostscript took too long to count the pages of " + request.document;
            return count;
        case ProcessEnd::Signalled:
            count.error = "Ghostscript was ended by signal " + std::to_string(run.status);
            return count;
        case ProcessEnd::Exited: break;
    }
    // The last mark is Ghostscript's: a document may print anything before it.
    const std::size_t at = output.rfind(kPageCountMark);
    if (at != std::string::npos) {
        std::istringstream number(output.substr(at + sizeof kPageCountMark - 1));
        number >> count.pages;
        if (!number || count.pages < 0) count.pages = 0;
    }
    // A file Ghostscript could not open counts no pages: that is damage, not a count. A file
    // it repaired has its count (and the render says what was wrong).
    if (count.pages > 0) return count;
    const std::string e = firstError(output);
    count.error = e.empty() ? "the document " + request.document + " shows no page"
                            : "the pages of " + request.document + " cannot be counted: " + e;
    return count;
}

std::string pastTheEnd(const ProofRequest& request, int pages) {
    return "page " + std::to_string(request.page) + " is past the end of " + request.document +
           " (it has " + std::to_string(pages) + (pages == 1 ? " page)" : " pages)");
}

// Why Ghostscript wrote no page: past the end, encrypted, damaged or empty.
std::string noPageReason(const ProofRequest& request, const std::string& output,
                         const std::string& folder, const std::atomic<bool>* cancel) {
    if (output.find("assword") != std::string::npos || output.find("ncrypt") != std::string::npos) {
        return "the document " + request.document + " is encrypted and cannot be opened";
    }
    const std::string pages = "greater than the number of pages in the file: ";
    const std::string error = firstError(output);
    if (std::size_t at = output.find(pages); at != std::string::npos) {
        std::istringstream count(output.substr(at + pages.size()));
        int n = 0;
        count >> n;
        // A file Ghostscript could not open counts no pages: that is damage, not a short file.
        if (n > 0 || error.empty()) return pastTheEnd(request, n);
    }
    if (const std::string& e = error; !e.empty()) {
        return "the document " + request.document + " cannot be read: " + e;
    }
    // Ghostscript says nothing of the pages a PostScript program shows: they are counted, so
    // that a page past the end reads the same whatever the document's kind.
    if (request.page > 1) {
        const PageCount count = countIn(request, folder, cancel);
        if (count.pages > 0 && count.pages < request.page) return pastTheEnd(request, count.pages);
    }
    return "the document " + request.document + " has no page " + std::to_string(request.page);
}

void addIntent(std::ostringstream& out, const char* object, const std::string& profile,
               Intent intent, const SourceColour& source, bool cmyk) {
    // Columns: object, profile, intent, black point compensation, a column the proof leaves
    // at 0, and for CMYK the K preservation.
    out << object << '\t' << profile << '\t' << static_cast<int>(intent) << '\t'
        << (source.blackPointCompensation ? 1 : 0) << "\t0";
    if (cmyk) out << '\t' << source.kPreserve;
    out << '\n';
}

struct Render {
    std::string error;
    bool cancelled = false;
    PageRaster raster;
    std::string output;  // what Ghostscript said
};

// One Ghostscript run in the folder: `colour` adds the colour settings; the page lands in
// page.pnm.
Render runGhostscript(const ProofRequest& request, const PrivateFolder& folder,
                      const std::string& device, const std::vector<std::string>& colour,
                      const std::atomic<bool>* cancel) {
    Render render;
    std::vector<std::string> argv = {request.ghostscript,
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-dNOPROMPT",
                                     "-sDEVICE=" + device,
                                     "-r" + std::to_string(request.resolution),
                                     "-dFirstPage=" + std::to_string(request.page),
                                     "-dLastPage=" + std::to_string(request.page),
                                     "--permit-file-read=" + folder.path() + "/",
                                     "-sOutputFile=" + folder.file("page.pnm")};
    argv.insert(argv.end(), colour.begin(), colour.end());
    // After -f every word is a file: a document whose name starts with '-' stays a document.
    argv.push_back("-f");
    argv.push_back(absolute(request.document));
    const std::string log = folder.file("ghostscript.log");
    ProcessOutcome run = runProcess(argv, log, request.timeLimit, cancel);
    render.output = readAll(log);
    switch (run.end) {
        case ProcessEnd::NotStarted:
            render.error = "Ghostscript (" + request.ghostscript + ") cannot be run: " + run.reason;
            return render;
        case ProcessEnd::Cancelled: render.cancelled = true; return render;
        case ProcessEnd::TimedOut:
            render.error = "Ghostscript took longer than " +
                           std::to_string(request.timeLimit.count() / 1000.0).substr(0, 4) +
                           " s on " + request.document + " and was stopped";
            return render;
        case ProcessEnd::Signalled:
            render.error = "Ghostscript was ended by signal " + std::to_string(run.status) +
                           (run.reason.empty() ? "" : " (" + run.reason + ")");
            return render;
        case ProcessEnd::Exited: break;
    }
    std::error_code e;
    if (!fs::exists(folder.file("page.pnm"), e)) {
        render.error = run.status != 0
                           ? "Ghostscript failed on " + request.document + ": " +
                                 (firstError(render.output).empty() ? lastLine(render.output)
                                                                    : firstError(render.output))
                           : noPageReason(request, render.output, folder.path(), cancel);
        return render;
    }
    render.raster = readNetpbm(folder.file("page.pnm"), render.error);
    return render;
}

std::string checkRequest(const ProofRequest& request) {
    if (request.page < 1) return "page " + std::to_string(request.page) + " does not exist";
    if (request.resolution < 1 || request.resolution > 2400) {
        return "a resolution of " + std::to_string(request.resolution) +
               " dpi is not one to proof at (1 to 2400)";
    }
    return checkDocument(request.document);
}

// The transform of a press profile to the screen, made once for each profile file: making it
// costs more than using it on a page.
class ScreenTransforms {
  public:
    ~ScreenTransforms() {
        for (auto& [key, t] : _transforms) cmsDeleteTransform(t);
    }
    // Relative colorimetric without black point compensation: the paper's white is the
    // screen's white, and the press's black shows as dark as the press prints it.
    cmsHTRANSFORM get(const std::string& path, std::string& error) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        const std::string key = path + "\n" + std::to_string(info.st_mtim.tv_sec) + "." +
                                std::to_string(info.st_mtim.tv_nsec) + "\n" +
                                std::to_string(info.st_size);
        std::lock_guard<std::mutex> hold(_lock);
        auto it = _transforms.find(key);
        if (it != _transforms.end()) return it->second;
        cmsHPROFILE press = cmsOpenProfileFromFile(path.c_str(), "r");
        cmsHPROFILE screen = cmsCreate_sRGBProfile();
        cmsHTRANSFORM t = press != nullptr
                              ? cmsCreateTransform(press, TYPE_CMYK_8, screen, TYPE_RGB_8,
                                                   INTENT_RELATIVE_COLORIMETRIC, 0)
                              : nullptr;
        if (press != nullptr) cmsCloseProfile(press);
        cmsCloseProfile(screen);
        if (t == nullptr) {
            error = "the press profile " + path + " cannot be shown on the screen";
            return nullptr;
        }
        _transforms[key] = t;
        return t;
    }

  private:
    std::mutex _lock;
    std::map<std::string, cmsHTRANSFORM> _transforms;
};

ScreenTransforms& screenTransforms() {
    static ScreenTransforms transforms;
    return transforms;
}

}  // namespace

ProofResult renderProof(const ProofRequest& request, const std::atomic<bool>* cancel) {
    ProofResult result;
    if (std::string bad = checkRequest(request); !bad.empty()) {
        result.error = bad;
        return result;
    }
    ProofPlan plan = planProof(request.options, request.profileFolders);
    result.notes = plan.notes;
    if (!plan.error.empty()) {
        result.error = plan.error;
        return result;
    }
    PrivateFolder folder;
    if (folder.path().empty()) {
        result.error = std::string("cannot make a private folder for the proof (") +
                       std::strerror(errno) + ")";
        return result;
    }
    const std::string press = folder.file("press.icc");
    const std::string cmykIn = folder.file("cmyk.icc");
    const std::string rgbIn = folder.file("rgb.icc");
    if (!copyInto(plan.outputProfile, press, result.error) ||
        !copyInto(plan.cmyk.profile, cmykIn, result.error) ||
        !copyInto(plan.rgb.profile, rgbIn, result.error)) {
        return result;
    }
    // Pure K kept through a link of the proof's own, made once for the process, where the
    // document's intent does not decide (a link holds one intent).
    SourceColour cmyk = plan.cmyk;
    std::string cmykSource = cmykIn;
    if (cmyk.kPreserve != 0 && !cmyk.documentIntent && !cmyk.deviceLink &&
        writeKPreservingLink(plan.cmyk, plan.screenProfile, folder.file("cmyk-link.icc"))) {
        cmykSource = folder.file("cmyk-link.icc");
        cmyk.kPreserve = 0;
    }
    // Ghostscript's intent for a kind of source always wins over the document's, so where
    // the document's own intent is to decide, that kind gets no lines: the document's intent
    // then rules where it gives one, and Ghostscript's default (relative colorimetric, as in
    // PDF) elsewhere. A device link holds its own intent and is always named.
    const bool cmykLines = !plan.cmyk.documentIntent || plan.cmyk.deviceLink;
    const bool rgbLines = !plan.rgb.documentIntent;
    std::ostringstream objects;
    if (cmykLines) {
        for (const char* o : {"Graphic_CMYK", "Image_CMYK"}) {
            addIntent(objects, o, cmykSource, cmyk.intent, cmyk, true);
        }
        addIntent(objects, "Text_CMYK", cmykSource, cmyk.textIntent, cmyk, true);
    }
    if (rgbLines) {
        for (const char* o : {"Graphic_RGB", "Image_RGB"}) {
            addIntent(objects, o, rgbIn, plan.rgb.intent, plan.rgb, false);
        }
        addIntent(objects, "Text_RGB", rgbIn, plan.rgb.textIntent, plan.rgb, false);
    }
    // Ghostscript's own default compensates the black point; the options say where. Without
    // lines, a kind of source takes the settings given for the whole page.
    const bool blackPoint = !cmykLines  ? plan.cmyk.blackPointCompensation
                            : !rgbLines ? plan.rgb.blackPointCompensation
                                        : false;
    std::vector<std::string> colour = {
        "-sOutputICCProfile=" + press, "-sDefaultCMYKProfile=" + cmykIn,
        "-sDefaultRGBProfile=" + rgbIn, std::string("-dBlackPtComp=") + (blackPoint ? "1" : "0")};
    if (!cmykLines && plan.cmyk.kPreserve != 0) {
        colour.push_back("-dKPreserve=" + std::to_string(plan.cmyk.kPreserve));
    }
    if (cmykLines || rgbLines) {
        const std::string objectFile = folder.file("objects.txt");
        std::ofstream(objectFile) << objects.str();
        colour.push_back("-sSourceObjectICC=" + objectFile);
    }
    if (plan.pdfxOutputIntent) colour.push_back("-dUsePDFX3Profile");
    Render render =
        runGhostscript(request, folder, plan.gray ? "pgmraw" : "pamcmyk32", colour, cancel);
    result.cancelled = render.cancelled;
    if (render.cancelled) return result;
    if (!render.error.empty()) {
        result.error = render.error;
        return result;
    }
    if (std::string e = firstError(render.output); !e.empty()) {
        result.notes.push_back({ProofNote::Kind::Problem, "Ghostscript: " + e});
    }
    if (plan.gray) {
        // The gray page printed on the K plate alone: as much ink as the gray is dark.
        result.cmyk.width = render.raster.width;
        result.cmyk.height = render.raster.height;
        result.cmyk.channels = 4;
        result.cmyk.pixels.assign(render.raster.pixels.size() * 4, 0);
        for (std::size_t i = 0; i < render.raster.pixels.size(); ++i) {
            result.cmyk.pixels[i * 4 + 3] =
                static_cast<std::uint8_t>(255 - render.raster.pixels[i]);
        }
    } else if (render.raster.channels == 4) {
        result.cmyk = std::move(render.raster);
    } else {
        result.error = "Ghostscript wrote no CMYK page";
        return result;
    }
    cmsHTRANSFORM toScreen = screenTransforms().get(plan.screenProfile, result.error);
    if (toScreen == nullptr) return result;
    result.screen.width = result.cmyk.width;
    result.screen.height = result.cmyk.height;
    result.screen.channels = 3;
    result.screen.pixels.resize(static_cast<std::size_t>(result.cmyk.width) * result.cmyk.height *
                                3);
    cmsDoTransform(toScreen, result.cmyk.pixels.data(), result.screen.pixels.data(),
                   static_cast<cmsUInt32Number>(result.cmyk.width) *
                       static_cast<cmsUInt32Number>(result.cmyk.height));
    return result;
}

PageCount countPages(const ProofRequest& request, const std::atomic<bool>* cancel) {
    PageCount count;
    if (std::string bad = checkDocument(request.document); !bad.empty()) {
        count.error = bad;
        return count;
    }
    PrivateFolder folder;
    if (folder.path().empty()) {
        count.error = "cannot make a private folder to count the pages";
        return count;
    }
    return countIn(request, folder.path(), cancel);
}

ProofResult renderPlain(const ProofRequest& request, const std::atomic<bool>* cancel) {
    ProofResult result;
    if (std::string bad = checkRequest(request); !bad.empty()) {
        result.error = bad;
        return result;
    }
    PrivateFolder folder;
    if (folder.path().empty()) {
        result.error = "cannot make a private folder for the page";
        return result;
    }
    Render render = runGhostscript(request, folder, "ppmraw", {"-dUseFastColor"}, cancel);
    result.cancelled = render.cancelled;
    result.error = render.error;
    if (result.ok()) result.screen = std::move(render.raster);
    return result;
}

}  // namespace proof
