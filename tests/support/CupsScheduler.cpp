/*
 * Runs a private cupsd for tests and speaks to it through the print system's command line
 * programs. start picks a port, writes the configuration and spawns the daemon; the queue and job
 * methods then go through run, which names this daemon in CUPS_SERVER and collects a program's
 * output from files. All of them share the temporary folder, the port and the process id.
 * Recording has to be switched on before start, because the configuration is written there, and
 * queues and job queries need a scheduler that already answers.
 */
#include "tests/support/CupsScheduler.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves it to the program to declare this; spawn copies its entries to build a child's
// environment.
extern char** environ;

namespace test_support {

namespace {

// A file that cannot be opened reads as empty text, the same as an empty file, so a caller that
// must tell them apart has to check first, as recordedOptions does.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // any program that reads the file is spawned.
    std::ofstream(path, std::ios::binary) << text;
}

// A port of 127.0.0.1 that nobody listens on at the moment.
int freePort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        return 0;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then tells which port it took. The socket is
    // closed again before the return, since cupsd has to bind the same port itself. A result of 0
    // means that no port was found.
    a.sin_port = 0;
    socklen_t length = sizeof(a);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

// A connection that is accepted is proof enough that the scheduler listens; it is closed at once
// and no request is sent.
bool answers(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    ::close(s);
    return ok;
}

// The print system's programs live partly in the administrator's folders (cupsd and lpadmin in
// /usr/sbin), which an ordinary user's PATH often lacks: a name is looked for on PATH first,
// then there. A name holding "/" is taken as it is.
std::string programPath(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    folders += ":/usr/local/sbin:/usr/sbin:/sbin";
    std::size_t start = 0;
    // The "<=" lets an empty last entry be looked at too. An empty entry stands for the current
    // folder, as in a shell's PATH.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        struct stat info {};
        // Folders usually carry the execute permission as well, so access alone would accept a
        // folder of the same name; the test for a regular file rules that out.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    // With nothing found the bare name goes back. posix_spawn makes no PATH search of its own, so
    // the failure shows up there.
    return name;
}

// Spawns argv with stdout and stderr into files; the process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::string& outPath,
            const std::string& errPath, const std::vector<std::string>& extraEnvironment) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& extra : extraEnvironment) {
            // Compares up to and including the "=", so that only the same name matches: for
            // "CUPS_SERVER=x" that is 12 characters, and an inherited "CUPS_SERVER_OLD=y" stays.
            // Entries are expected in the form NAME=value.
            replaced = replaced ||
                       entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        }
        if (!replaced) {
            envStrings.push_back(entry);
        }
    }
    envStrings.insert(envStrings.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The pointers are collected only once envStrings is complete, because a vector that grows
    // moves its strings and would leave earlier pointers dangling.
    std::vector<char*> env;
    for (std::string& e : envStrings) {
        env.push_back(e.data());
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its standard input gets an end of file at once instead of waiting on
    // the terminal of the tests.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    // Only the path to run is resolved; the child still sees the name it was called by as its
    // first argument.
    const std::string program = programPath(argv[0]);
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

CupsScheduler::CupsScheduler() {
    // mkdtemp replaces the six X's in the string itself, so the pattern afterwards is the folder's
    // real name. If it fails, _folder stays empty, which start reports and the destructor takes as
    // nothing to remove.
    std::string pattern = (std::filesystem::temp_directory_path() / "cupsd-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        _folder = pattern;
        // The scheduler's helpers may run as another user (lp, when the tests run as root).
        ::chmod(_folder.c_str(), 0755);
        std::filesystem::create_directories(_folder + "/run");
    }
}

CupsScheduler::~CupsScheduler() {
    // The daemon writes its logs and spool into the folder, so it has to be gone before the folder
    // is removed. The error code form of remove_all keeps a failed removal from throwing out of a
    // destructor.
    stop();
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

std::string CupsScheduler::server() const { return "127.0.0.1:" + std::to_string(_port); }

// Called for every attempt of start, since the port stands in cupsd.conf. A repeated call has to
// cope with what is already there: the files are overwritten, and folders and links that exist are
// left as they are.
std::string CupsScheduler::writeConfiguration() {
    for (const char* sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "run"}) {
        std::filesystem::create_directories(_folder + "/" + sub);
    }
    std::string files;
    files += "ServerRoot " + _folder + "\n";
    files += "RequestRoot " + _folder + "/spool\n";
    files += "TempDir " + _folder + "/spool/tmp\n";
    files += "CacheDir " + _folder + "/cache\n";
    files += "StateDir " + _folder + "/state\n";
    files += "ErrorLog " + _folder + "/log/error_log\n";
    files += "AccessLog " + _folder + "/log/access_log\n";
    files += "PageLog " + _folder + "/log/page_log\n";
    // Lets a queue write to an ordinary file through a file: device, which cupsd refuses by
    // default.
    files += "FileDevice Yes\n";
    if (_recording) {
        // The system's programs, each folder linked, and the backends one by one beside the
        // test's own.
        const std::string bin = _folder + "/bin";
        std::filesystem::create_directories(bin + "/backend");
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/cups", ignored)) {
            const std::string name = entry.path().filename().string();
            // The backend folder must be a real folder here, not a link: the test's own backend is
            // written into it, and through a link that would land in the system's folder.
            if (name != "backend") {
                std::filesystem::create_symlink(entry.path(), bin + "/" + name, ignored);
            }
        }
        for (const auto& entry :
             std::filesystem::directory_iterator("/usr/lib/cups/backend", ignored)) {
            std::filesystem::create_symlink(
                entry.path(), bin + "/backend/" + entry.path().filename().string(), ignored);
        }
        const std::string record = bin + "/backend/record";
        // Called without arguments, a backend is only asked for its devices, so this one exits at
        // once. For the device "record:/tmp/x/records/a" the prefix is cut and the fifth argument
        // goes to "/tmp/x/records/a.part", then gets its final name by mv, so a reader never finds
        // half a file. The cat consumes the job's data, from the sixth argument or standard input,
        // so that a filter feeding it does not fail on a closed pipe.
        writeFile(record,
                  "#!/bin/sh\n"
                  "# Keeps what a job hands the press: its options, in the file the device names.\n"
                  "[ $# -eq 0 ] && exit 0\n"
                  "printf '%s' \"$5\" > \"${DEVICE_URI#record:}.part\"\n"
                  "mv \"${DEVICE_URI#record:}.part\" \"${DEVICE_URI#record:}\"\n"
                  "cat ${6:+\"$6\"} > /dev/null\n"
                  "exit 0\n");
        ::chmod(record.c_str(), 0755);
        // The backend may run as another user than the tests, and it creates files in this folder,
        // so the folder is opened to writing by everyone.
        std::filesystem::create_directories(_folder + "/records");
        ::chmod((_folder + "/records").c_str(), 0777);
        files += "ServerBin " + bin + "\n";
    }
    // The scheduler would otherwise write the system's printcap.
    files += "Printcap " + _folder + "/printcap\n";
    if (::getuid() == 0) {
        // Root hands the helpers to an unprivileged user, as an installed scheduler does.
        const passwd* lp = ::getpwnam("lp");
        // "nobody" is looked up only when there is no lp user. With neither, no User or Group line
        // is written and cupsd falls back on its own defaults.
        const passwd* user = lp != nullptr ? lp : ::getpwnam("nobody");
        if (user != nullptr) {
            files += std::string("User ") + user->pw_name + "\n";
            const group* g = ::getgrgid(user->pw_gid);
            if (g != nullptr) {
                files += std::string("Group ") + g->gr_name + "\n";
            }
        }
        files += "SystemGroup root\n";
    } else {
        // Anyone else runs everything as themselves, in their own group.
        const group* g = ::getgrgid(::getgid());
        if (g != nullptr) {
            files += std::string("Group ") + g->gr_name + "\n";
            files += std::string("SystemGroup ") + g->gr_name + "\n";
        }
    }
    // Folders, users and device rules go into this file, the port, logging and access rules into
    // cupsd.conf; start passes the two with -s and -c.
    writeFile(_folder + "/cups-files.conf", files);

    std::string conf;
    conf += "Listen 127.0.0.1:" + std::to_string(_port) + "\n";
    conf += "LogLevel info\n";
    conf += "Browsing No\n";
    conf += "WebInterface No\n";
    conf += "DefaultAuthType None\n";
    // Keeps finished and cancelled jobs known to the scheduler, so that jobIds and jobAttributes
    // can still ask about them; their document files are not kept.
    conf += "PreserveJobHistory Yes\n";
    conf += "PreserveJobFiles No\n";
    conf += "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n";
    // A job is changed, held, released or cancelled by its owner only, as an installed
    // scheduler's default policy has it. (That policy lets the system group too; the tests' user
    // is the system group here, so it is left out, and another user's job stays another's.)
    conf +=
        "<Policy default>\n"
        "  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs "
        "Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription "
        "Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job "
        "Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>\n"
        "    Require user @OWNER\n    Order deny,allow\n  </Limit>\n"
        "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
        "</Policy>\n";
    writeFile(_folder + "/cupsd.conf", conf);
    return {};
}

// Each attempt takes a new port, rewrites the configuration and spawns cupsd. A daemon that ends
// early leads to the next attempt, up to three, and the last reason is returned; one that stays
// silent for 20 seconds is stopped and reported without another try.
std::string CupsScheduler::start() {
    if (_folder.empty()) {
        return "no temporary folder for the scheduler: " + std::string(std::strerror(errno));
    }
    if (running()) {
        return {};
    }
    std::string reason;
    // A port found free can be taken before the scheduler binds it; then try another.
    for (int attempt = 0; attempt < 3; ++attempt) {
        _port = freePort();
        if (_port == 0) {
            return "no free port on 127.0.0.1: " + std::string(std::strerror(errno));
        }
        writeConfiguration();
        // With -f cupsd stays in the foreground, so the process id from spawn remains the daemon's
        // own and can be waited for and signalled.
        _pid =
            spawn({daemon, "-f", "-c", _folder + "/cupsd.conf", "-s", _folder + "/cups-files.conf"},
                  _folder + "/log/stdout", _folder + "/log/stderr", {});
        if (_pid < 0) {
            return "cupsd could not be run (is cups-daemon installed?): " +
                   std::string(std::strerror(errno));
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // The process has been reaped and its id may be given to another one, so it is
                // forgotten here; stop would otherwise signal a stranger. It also makes the check
                // after the loop pass over this attempt.
                _pid = -1;
                // The number is the raw wait status, not the exit code: on Linux an exit code of 1
                // reads 256.
                reason = "cupsd ended at once (status " + std::to_string(status) +
                         "): " + slurp(_folder + "/log/stderr") + slurp(_folder + "/log/stdout") +
                         errorLogTail();
                break;
            }
            if (answers(_port)) {
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The id is still set only when the deadline passed with the daemon alive.
        if (_pid > 0) {
            stop();
            return "cupsd did not answer on port " + std::to_string(_port) +
                   " within 20 seconds: " + errorLogTail();
        }
    }
    return reason;
}

// Asks the daemon to end with SIGTERM and polls for up to 10 seconds, then kills it and waits
// until it is reaped, so no zombie is left. Without a running daemon it does nothing, so the
// destructor may call it after an explicit stop.
void CupsScheduler::stop() {
    if (_pid <= 0) {
        return;
    }
    ::kill(_pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // Zero means the child is still running; its id, or an error, ends the loop.
    while (::waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _pid = -1;
}

std::string CupsScheduler::errorLogTail(std::size_t lines) const {
    std::string log = slurp(_folder + "/log/error_log");
    std::size_t at = log.size();
    // Steps back over one newline more than the lines wanted, because the first one found is the
    // one that ends the log. With "a\nb\nc\n" and lines = 1 it goes from 6 to 5 to 3, and the text
    // after position 3 is "c\n". When no further newline is found the whole log is returned.
    for (std::size_t n = 0; n <= lines && at != std::string::npos && at > 0; ++n) {
        at = log.rfind('\n', at - 1);
    }
    return at == std::string::npos ? log : log.substr(at + 1);
}

int CupsScheduler::run(const std::vector<std::string>& argv, std::string* out, std::string* err,
                       const std::vector<std::string>& environment) const {
    // Shared by all schedulers in the process, so each run gets output files of its own and a
    // later run does not overwrite those of an earlier one.
    static int counter = 0;
    std::string base = _folder + "/run/" + std::to_string(++counter);
    std::vector<std::string> settings = environment;
    settings.push_back("CUPS_SERVER=" + server());
    // Output goes to files, not pipes, so a program that prints a lot cannot block while the
    // parent waits for it to end. That wait has no time limit.
    pid_t pid = spawn(argv, base + ".out", base + ".err", settings);
    if (pid < 0) {
        if (err != nullptr) {
            *err = argv[0] + ": cannot be run";
        }
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out != nullptr) {
        *out = slurp(base + ".out");
    }
    if (err != nullptr) {
        *err = slurp(base + ".err");
    }
    // A program ended by a signal gives -1, the same as one that could not be spawned.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CupsScheduler::recordingDevice(const std::string& name) const {
    // The path after the prefix is the one recordedOptions opens, so the same name has to be given
    // to both.
    return "record:" + _folder + "/records/" + name;
}

std::optional<std::string> CupsScheduler::recordedOptions(const std::string& name) const {
    const std::string path = _folder + "/records/" + name;
    // Tells a job that has not arrived from one that came with empty options: the first gives
    // nothing, the second an empty string.
    if (::access(path.c_str(), F_OK) != 0) {
        return std::nullopt;
    }
    return slurp(path);
}

std::string CupsScheduler::addQueue(const std::string& name, const std::optional<std::string>& ppd,
                                    const std::string& device) {
    // The place of -E matters to lpadmin: after -p it enables the queue, while before it would ask
    // for an encrypted connection.
    std::vector<std::string> argv = {"lpadmin", "-h", server(), "-p", name, "-E", "-v", device};
    if (ppd) {
        argv.push_back("-P");
        argv.push_back(*ppd);
    }
    std::string out, err;
    int status = run(argv, &out, &err);
    if (status != 0) {
        return "lpadmin failed (" + std::to_string(status) + "): " + out + err + errorLogTail(10);
    }
    // lpadmin -E enables the queue; accepting is a separate state that the scheduler keeps.
    status = run({"cupsaccept", "-h", server(), name}, &out, &err);
    if (status != 0) {
        return "cupsaccept failed (" + std::to_string(status) + "): " + out + err;
    }
    return {};
}

// Writes the request to a test file, lets ipptool send it to the queue and returns the first
// test's result, once its status is known to be a success. In every other case the error text says
// how far it got.
std::optional<kit::PropertyList> CupsScheduler::ipptool(const std::string& queue,
                                                        const std::string& test,
                                                        const std::vector<std::string>& variables,
                                                        std::string& error) const {
    static int counter = 0;
    std::string path = _folder + "/run/request" + std::to_string(++counter) + ".test";
    writeFile(path, test);
    // -X makes ipptool print its result as an XML property list, which is parsed below. Each -d
    // defines a variable as name=value: "job_id=7" fills $job_id in the request.
    std::vector<std::string> argv = {"ipptool", "-X"};
    for (const std::string& v : variables) {
        argv.push_back("-d");
        argv.push_back(v);
    }
    argv.push_back("ipp://127.0.0.1:" + std::to_string(_port) + "/printers/" + queue);
    argv.push_back(path);
    std::string out, err;
    int status = run(argv, &out, &err);
    // The output is parsed whatever the exit status was, since a refused request can still bring a
    // list whose StatusCode explains the refusal better than the number does.
    std::optional<kit::PropertyList> answer = kit::propertyListWithData(out.data(), out.size());
    if (!answer) {
        error =
            "ipptool gave no property list (status " + std::to_string(status) + "): " + err + out;
        return std::nullopt;
    }
    const kit::PropertyList* tests = answer->objectForKey("Tests");
    if (tests == nullptr || tests->array() == nullptr || tests->array()->empty()) {
        error = "ipptool ran no test: " + err;
        return std::nullopt;
    }
    const kit::PropertyList& first = tests->array()->front();
    const kit::PropertyList* status_ = first.objectForKey("StatusCode");
    // Only the start is compared, so "successful-ok" passes and so do its longer forms, such as
    // "successful-ok-ignored-or-substituted-attributes".
    if (status_ == nullptr || status_->string() == nullptr ||
        status_->string()->rfind("successful", 0) != 0) {
        error = "the scheduler answered " +
                (status_ != nullptr && status_->string() != nullptr ? *status_->string()
                                                                    : std::string("nothing")) +
                ": " + err;
        return std::nullopt;
    }
    // Returned as a copy: the reference points into answer, which ends with this call.
    return first;
}

std::optional<kit::NSDictionary> CupsScheduler::jobAttributes(const std::string& queue, int jobId,
                                                              std::string& error) const {
    const std::string test = R"({
  NAME "Get-Job-Attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name $user
  ATTR keyword requested-attributes all
}
)";
    std::optional<kit::PropertyList> answer =
        ipptool(queue, test, {"job_id=" + std::to_string(jobId)}, error);
    if (!answer) {
        return std::nullopt;
    }
    const kit::PropertyList* groups = answer->objectForKey("ResponseAttributes");
    if (groups == nullptr || groups->array() == nullptr) {
        error = "the answer holds no attributes";
        return std::nullopt;
    }
    // Stays empty when the answer holds only the operation's group; that is still a result, unlike
    // the nothing returned on failure.
    kit::NSDictionary attributes;
    // The first group is the operation's (charset, language); the job's follow.
    for (std::size_t i = 1; i < groups->array()->size(); ++i) {
        if (const kit::NSDictionary* d = (*groups->array())[i].dictionary()) {
            attributes.insert(d->begin(), d->end());
        }
    }
    return attributes;
}

std::optional<std::vector<int>> CupsScheduler::jobIds(const std::string& queue,
                                                      std::string& error) const {
    // Without "which-jobs all" a scheduler lists only jobs that are not completed. Asking for
    // job-id alone keeps the answer small.
    const std::string test = R"({
  NAME "Get-Jobs"
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR name requesting-user-name $user
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id
}
)";
    std::optional<kit::PropertyList> answer = ipptool(queue, test, {}, error);
    if (!answer) {
        return std::nullopt;
    }
    std::vector<int> ids;
    if (const kit::PropertyList* groups = answer->objectForKey("ResponseAttributes")) {
        if (const kit::NSArray* list = groups->array()) {
            // All groups are walked, the operation's too: it holds no job-id and so adds nothing.
            // A queue without jobs gives an empty list, while nothing at all means that the
            // request failed.
            for (const kit::PropertyList& g : *list) {
                if (const kit::PropertyList* id = g.objectForKey("job-id")) {
                    if (const std::int64_t* n = id->integer()) {
                        ids.push_back(static_cast<int>(*n));
                    }
                }
            }
        }
    }
    return ids;
}

}  // namespace test_support
