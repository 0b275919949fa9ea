// The window module's entry: the print panel's window from the front end, for colorpane-host.

#include "hostprogram/WindowModule.h"

#include "frontend/host/WindowProgram.h"

extern "C" __attribute__((visibility("default"))) const hostprogram::WindowModule*
ColorPaneWindowModule() {
    static const hostprogram::WindowModule module = {
        hostprogram::kWindowModuleVersion, &frontend::startWindowApplication,
        &frontend::runPrintPanelWindow, &frontend::chooseHeldJob};
    return &module;
}
