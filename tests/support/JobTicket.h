#pragma once

// A job as the tests' scheduler reads it back with ipptool, in the words of the held-jobs
// tests: its attributes, a text among them, whether it is held, and its ticket.

#include <string>

#include "gtest/gtest.h"
#include "kit/foundation/NSDictionary.h"
#include "tests/support/CupsScheduler.h"

namespace test_support {

// The job's attributes; empty, with a failure of the test, when they cannot be read.
inline kit::NSDictionary jobAttributesOf(CupsScheduler& scheduler, int job,
                                         const std::string& queue = "press") {
    std::string error;
    auto read = scheduler.jobAttributes(queue, job, error);
    EXPECT_TRUE(read) << error;
    return read ? *read : kit::NSDictionary();
}

// The text of that attribute, or "(none)".
inline std::string attributeText(const kit::NSDictionary& d, const std::string& key) {
    auto it = d.find(key);
    return it != d.end() && it->second.isString() ? *it->second.string() : "(none)";
}

// In the state of a held job (job-state 4, pending-held).
inline bool isHeld(const kit::NSDictionary& d) {
    auto it = d.find("job-state");
    return it != d.end() && it->second.integer() != nullptr && *it->second.integer() == 4;
}

// What the job prints with: its options (in capitals) and when it may print.
inline kit::NSDictionary jobTicket(const kit::NSDictionary& attributes) {
    kit::NSDictionary out;
    for (const auto& [key, value] : attributes) {
        if ((key[0] >= 'A' && key[0] <= 'Z') || key == "job-state" || key == "job-hold-until") {
            out[key] = value;
        }
    }
    return out;
}

}  // namespace test_support
