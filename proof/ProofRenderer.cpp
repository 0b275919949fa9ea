#include "proof/ProofRenderer.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace proof {

ProofRenderer::ProofRenderer(Done done) : _done(std::move(done)) {
    _thread = std::thread([this] { run(); });
}

ProofRenderer::~ProofRenderer() {
    {
        std::lock_guard<std::mutex> hold(_lock);
        _stopping = true;
        _pending.reset();
        _cancel = true;
    }
    _wake.notify_all();
    _thread.join();
}

unsigned ProofRenderer::request(ProofRequest request, Kind kind) {
    unsigned generation;
    {
        std::lock_guard<std::mutex> hold(_lock);
        generation = ++_generation;
        _pending.emplace(std::move(request), kind);
        if (_rendering) _cancel = true;
    }
    _wake.notify_all();
    return generation;
}

bool ProofRenderer::busy() const {
    std::lock_guard<std::mutex> hold(_lock);
    return _rendering || _pending.has_value();
}

void ProofRenderer::run() {
    // Background work: this thread, and the Ghostscript it starts (which takes its priority),
    // yield to the window's thread whenever both want the processor.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    for (;;) {
        std::pair<ProofRequest, Kind> job;
        unsigned generation;
        {
            std::unique_lock<std::mutex> hold(_lock);
            _wake.wait(hold, [this] { return _stopping || _pending.has_value(); });
            if (_stopping) return;
            job = std::move(*_pending);
            _pending.reset();
            generation = _generation;
            _cancel = false;
            _rendering = true;
        }
        auto result = std::make_shared<ProofResult>(job.second == Kind::Proof
                                                        ? renderProof(job.first, &_cancel)
                                                        : renderPlain(job.first, &_cancel));
        bool newest;
        {
            std::lock_guard<std::mutex> hold(_lock);
            _rendering = false;
            newest = generation == _generation && !_stopping;
        }
        // A result that a newer request made stale is dropped, and so is a stopped one.
        if (newest && !result->cancelled) _done(generation, std::move(result));
    }
}

}  // namespace proof
