/*
 * Sets up a print queue for a test in one constructor: it starts a scheduler, opens the sample
 * press's panel, writes the PPD made from it, adds the queue and writes a text file to print. The
 * first step that fails leaves its message and ends the setup, so a test asks ready() before using
 * the paths or the scheduler.
 */
#pragma once

#include <fstream>
#include <string>

#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "printsystem/PpdWriter.h"
#include "tests/support/CupsScheduler.h"

namespace cups_test {

// A scheduler of the test's own with the queue "press", described by the sample press's PPD
// as the host writes it, and a small document to print.
class PressQueue {
  public:
    PressQueue() {
        _problem = _scheduler.start();
        if (!_problem.empty()) {
            return;
        }
        host::PrintPanel::OpenResult opened =
            host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        if (!opened.panel) {
            _problem = opened.error;
            return;
        }
        host::PpdSourceResult source = host::ppdSourceForPanel(*opened.panel);
        if (!source.ok()) {
            _problem = source.error;
            return;
        }
        _ppd = _scheduler.folder() + "/press.ppd";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before addQueue is given its path.
        std::ofstream(_ppd) << host::ppdText(source.source);
        _problem = _scheduler.addQueue("press", _ppd);
        _document = _scheduler.folder() + "/job.txt";
        std::ofstream(_document) << "a page of the press\n";
    }

    // An empty message is the sole sign of success. When addQueue fails, both paths are filled in
    // all the same, so they do not show that the queue exists.
    bool ready() const { return _problem.empty(); }
    const std::string& problem() const { return _problem; }
    test_support::CupsScheduler& scheduler() { return _scheduler; }
    const std::string& ppd() const { return _ppd; }
    const std::string& document() const { return _document; }

  private:
    test_support::CupsScheduler _scheduler;
    std::string _problem;
    std::string _ppd;
    std::string _document;
};

}  // namespace cups_test
