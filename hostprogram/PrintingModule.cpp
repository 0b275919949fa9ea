// The printing module's entry: the print system and the soft proof, for colorpane-host.

#include "hostprogram/PrintingModule.h"

#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"

namespace {

// The holder shares ownership before apply runs, so the descriptions stay alive whatever apply
// returns. A shared_ptr<void> still destroys the object by its real type.
std::string applyPpd(std::shared_ptr<void>& holder, host::PrinterDescription& printer,
                     const std::string& ppdPath, const std::string& bundlePath) {
    auto descriptions = std::make_shared<host::DescriptionsFromPpd>();
    holder = descriptions;
    return descriptions->apply(printer, ppdPath, bundlePath);
}

// `text` is written on success alone; on an error it keeps what the caller had in it.
std::string panelPpdText(const host::PrintPanel& panel, std::string& text) {
    host::PpdSourceResult source = host::ppdSourceForPanel(panel);
    if (source.ok()) text = host::ppdText(source.source);
    return source.error;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const hostprogram::PrintingModule*
ColorPanePrintingModule() {
    // The entries are matched to PrintingModule's fields by position, so both must change
    // together. Being static, the table outlives the call, and the loader can keep the pointer.
    static const hostprogram::PrintingModule module = {
        hostprogram::kPrintingModuleVersion,
        &host::listHeldJobs,
        &host::heldJobLine,
        &host::openOnHeldJob,
        &host::releaseHeldJob,
        &applyPpd,
        &host::openOnQueue,
        &host::savePanelPreset,
        &host::deletePreset,
        &host::lpOptionsString,
        &host::lpLosesValue,
        &panelPpdText,
        &host::writePpdFile,
        &host::submitPrintJob,
        &host::readProofCommand,
        &host::runProofCommand,
    };
    return &module;
}
