#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "proof/ProofEngine.h"

namespace proof {

// Renders proofs on a thread of its own, so that the window stays with its user while
// Ghostscript works. The last request wins: a new request stops the render under way (its
// Ghostscript is killed) and replaces any request still waiting; only the newest one's result
// is handed on. `done` runs on the render thread; a window passes it to its own thread.
class ProofRenderer {
  public:
    enum class Kind { Proof, Plain };
    using Done = std::function<void(unsigned generation, std::shared_ptr<const ProofResult>)>;

    explicit ProofRenderer(Done done);
    // Stops the render under way and waits for the thread.
    ~ProofRenderer();
    ProofRenderer(const ProofRenderer&) = delete;
    ProofRenderer& operator=(const ProofRenderer&) = delete;

    // The request's generation, which its result carries.
    unsigned request(ProofRequest request, Kind kind = Kind::Proof);
    bool busy() const;

  private:
    void run();

    Done _done;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::optional<std::pair<ProofRequest, Kind>> _pending;
    unsigned _generation = 0;
    bool _rendering = false;
    bool _stopping = false;
    std::atomic<bool> _cancel{false};
    std::thread _thread;
};

}  // namespace proof
