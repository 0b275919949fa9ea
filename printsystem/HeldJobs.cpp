/*
 * Lists a print server's held jobs, reads one job's options together with the defaults of its
 * queue's PPD, and writes changed options back before releasing it. Opening and releasing each
 * fetch the job's attributes anew and stop unless the job is held; nothing is kept between the
 * calls, so the caller carries the job id and the options from one to the other. Changes travel as
 * IPP requests that jobRequest starts and send delivers. Failures come back as text, and an empty
 * text means success.
 */
#include "printsystem/HeldJobs.h"

#include <cstdio>
#include <memory>

#include <cups/cups.h>

#include "kit/foundation/NSString.h"
#include "printsystem/JobOptionReader.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/PrintServer.h"
#include "printsystem/QueuePpd.h"

namespace host {

namespace {

struct IppFreer {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// Takes a plain int because notHeld parses the state from text; a job without a state arrives as
// 0, which is no IPP job state and ends in the default.
const char* stateName(int state) {
    switch (state) {
        case IPP_JSTATE_PENDING: return "pending";
        case IPP_JSTATE_HELD: return "held";
        case IPP_JSTATE_PROCESSING: return "printing";
        case IPP_JSTATE_STOPPED: return "stopped";
        case IPP_JSTATE_CANCELED: return "cancelled";
        case IPP_JSTATE_ABORTED: return "aborted";
        case IPP_JSTATE_COMPLETED: return "completed";
        default: return "in an unknown state";
    }
}

// The first match wins. An absent attribute and an empty one look the same to the callers, which
// treat both as not given.
std::string valueOf(const std::vector<ArrivedOption>& attributes, const std::string& name) {
    for (const auto& [key, value] : attributes) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

// Queue "press" and id 12 give "press-12"; without a queue the result is "job 12".
std::string jobName(const std::string& queue, int id) {
    return (queue.empty() ? std::string("job ") : queue + "-") + kit::formatInt(id);
}

// Why the job is not held, or empty: its state and the server's reasons for it.
std::string notHeld(const ArrivedJob& job, int id) {
    // The attributes hold text, so the held state is compared as its decimal form, "4".
    const std::string state = valueOf(job.attributes, "job-state");
    if (state == kit::formatInt(IPP_JSTATE_HELD)) {
        return {};
    }
    // "none" is IPP's keyword for having no reason and is left out. State "9" with the reason
    // "job-completed-successfully" reads "is not held (it is completed:
    // job-completed-successfully)".
    const std::string reasons = valueOf(job.attributes, "job-state-reasons");
    return "the job " + jobName(job.queue, id) + " is not held (it is " +
           stateName(state.empty() ? 0 : std::atoi(state.c_str())) +
           (reasons.empty() || reasons == "none" ? std::string() : ": " + reasons) + ")";
}

// A request about one job, as this user.
ipp_t* jobRequest(ipp_op_t operation, int id) {
    ipp_t* request = ippNewRequest(operation);
    char uri[1024];
    // The host in this address does not choose the server: the connection given to send does. The
    // job is identified by the path, "/jobs/12" for id 12.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0,
                     "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Sends the request; empty when the server did it, else its reason.
std::string send(ServerConnection& connection, ipp_t* request) {
    // cupsDoRequest frees the request whether or not it succeeds, so callers must not use or
    // delete it after send; only the answer is owned here.
    std::unique_ptr<ipp_t, IppFreer> answer(cupsDoRequest(connection.http(), request, "/jobs/"));
    // IPP success codes up to ok-conflicting count as done; a missing answer is a failure whatever
    // the status.
    if (!answer || cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
        return connection.lastError();
    }
    return {};
}

}  // namespace

HeldJobList listHeldJobs(const std::optional<std::string>& server, const std::string& queue) {
    HeldJobList list;
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        list.error = connection.error();
        return list;
    }
    cups_job_t* jobs = nullptr;
    // A null name asks for the jobs of every queue, and the 0 for those of every user. Active jobs
    // include pending and printing ones, so the loop still has to pick out the held ones.
    const int count =
        cupsGetJobs2(connection.http(), &jobs, queue.empty() ? nullptr : queue.c_str(), 0,
                     CUPS_WHICHJOBS_ACTIVE);
    // A negative count is a failure; 0 is an empty list without an error.
    if (count < 0) {
        list.error = "the print server at " + connection.address().where() +
                     " gave no list of jobs: " + connection.lastError();
        return list;
    }
    for (int i = 0; i < count; ++i) {
        const cups_job_t& job = jobs[i];
        if (job.state != IPP_JSTATE_HELD) {
            continue;
        }
        HeldJobSummary held;
        held.id = job.id;
        held.queue = job.dest != nullptr ? job.dest : "";
        held.title = job.title != nullptr ? job.title : "";
        held.user = job.user != nullptr ? job.user : "";
        held.kOctets = job.size;
        held.created = job.creation_time;
        list.jobs.push_back(std::move(held));
    }
    // The summaries hold their own copies of the strings, so the library's array can go once the
    // loop is done.
    cupsFreeJobs(count, jobs);
    return list;
}

std::string heldJobLine(const HeldJobSummary& job) {
    char when[32] = "";
    std::tm local{};
    // With no creation time, or one that cannot be converted, the buffer stays empty and the line
    // ends after the size.
    if (job.created > 0 && ::localtime_r(&job.created, &local) != nullptr) {
        std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
    }
    return jobName(job.queue, job.id) + "  " + job.title + "  " + job.user + "  " +
           kit::formatInt(job.kOctets) + "k  " + when;
}

HeldJob openHeldJob(const std::optional<std::string>& server, int jobId) {
    HeldJob held;
    held.id = jobId;
    ArrivedJob job = fetchJobAttributes(server, jobId);
    if (!job.ok()) {
        held.error = job.error;
        return held;
    }
    held.queue = job.queue;
    if (std::string why = notHeld(job, jobId); !why.empty()) {
        held.error = why;
        return held;
    }
    // Whether this user may change the job is the server's rule (its owner, an administrator):
    // it is asked now with a change that changes nothing, so a session is never played on a
    // job whose change would be refused at the end.
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        held.error = connection.error();
        return held;
    }
    std::string hold = valueOf(job.attributes, "job-hold-until");
    ipp_t* probe = jobRequest(IPP_OP_SET_JOB_ATTRIBUTES, jobId);
    // A job without the attribute gets "indefinite", so the probe cannot end its hold.
    ippAddString(probe, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-hold-until", nullptr,
                 hold.empty() ? "indefinite" : hold.c_str());
    if (std::string why = send(connection, probe); !why.empty()) {
        held.error = "the print server at " + connection.address().where() +
                     " does not let this user change the job " + jobName(job.queue, jobId) + ": " +
                     why;
        return held;
    }
    QueuePpd ppdFile;
    std::optional<PpdPrinter> ppd;
    // The PPD is optional: if it cannot be fetched or read, the job still opens, its options are
    // read without one and ppdDefaults stays empty.
    if (ppdFile.fetch(server, job.queue).empty()) {
        PpdReadResult read = readPpdFile(ppdFile.path());
        if (read.ok()) {
            ppd = std::move(read.ppd);
        }
    }
    held.options = readJobOptions(job.attributes, ppd ? &*ppd : nullptr);
    if (ppd) {
        for (const PpdOption& option : ppd->options) {
            // An option without a default gets no entry, nor does a free-text option whose default
            // is kNoTextChoice; the same choice on any other option is kept.
            if (!option.defaultChoice.empty() &&
                !(option.freeText && option.defaultChoice == kNoTextChoice)) {
                held.ppdDefaults[option.mainKeyword] = option.defaultChoice;
            }
        }
    }
    return held;
}

std::string releaseHeldJob(const std::optional<std::string>& server, int jobId,
                           const std::map<std::string, std::string>& options) {
    // This check needs no server, so a value that cannot be sent is refused before any contact.
    if (std::string why = optionsProblem(options); !why.empty()) {
        return why + "; the job was neither changed nor released";
    }
    // The job may have been released, printed or cancelled while the pane was open: a job that
    // is no longer held is not changed (its print may already have started).
    ArrivedJob job = fetchJobAttributes(server, jobId);
    if (!job.ok()) {
        return job.error + "; nothing was changed";
    }
    if (std::string why = notHeld(job, jobId); !why.empty()) {
        return why + "; nothing was changed";
    }
    ServerConnection connection(server);
    if (connection.http() == nullptr) {
        return connection.error() + "; nothing was changed";
    }
    ipp_t* change = jobRequest(IPP_OP_SET_JOB_ATTRIBUTES, jobId);
    // Set-Job-Attributes touches just the attributes it names: an option missing from the map
    // keeps the value the job already has.
    for (const auto& [key, value] : options) {
        ippAddString(change, IPP_TAG_JOB, IPP_TAG_TEXT, key.c_str(), nullptr, value.c_str());
    }
    const std::string name = jobName(job.queue, jobId);
    if (std::string why = send(connection, change); !why.empty()) {
        return "the print server refused to change the job " + name + ": " + why +
               "; nothing was released";
    }
    // The release comes last because a released job may start printing at once, with whatever
    // options it then has. If it fails, the changed options stay on the job.
    if (std::string why = send(connection, jobRequest(IPP_OP_RELEASE_JOB, jobId)); !why.empty()) {
        return "the print server did not release the job " + name + ": " + why +
               " (its options were changed; it is still held)";
    }
    return {};
}

}  // namespace host
