#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

class PrintPanel;
struct PpdPrinter;

// A queue's defaults and its presets where the print system keeps them: the options that the
// client settings give a destination (the system's lpoptions file, then the user's), and the
// destination's instances (`press/proof`), which every client of the print system lists and
// `lp -d press/proof` prints with. Everything goes through libcups's destination calls.
//
// server as for PrintJob (nothing: the system's).

struct DestinationOptionsResult {
    // The options of the destination as libcups gives them (the print system's own attributes
    // of the queue, printer-info, printer-state and the like, among them).
    std::map<std::string, std::string> options;
    std::string error;  // empty when the destination was found
    bool ok() const { return error.empty(); }
};
// instance empty: the queue itself.
DestinationOptionsResult destinationOptions(const std::optional<std::string>& server,
                                            const std::string& queue,
                                            const std::string& instance = {});

struct PresetNamesResult {
    std::vector<std::string> names;  // in the order libcups lists them
    std::string error;
    bool ok() const { return error.empty(); }
};
PresetNamesResult presetNames(const std::optional<std::string>& server, const std::string& queue);

// Why NAME cannot name a preset, or empty: a preset is written `QUEUE/NAME` on one line of an
// lpoptions file, so its name holds no space, '/', '#', quote, backslash or control character.
std::string presetNameProblem(const std::string& name);

// How the pane's options stand in an lpoptions file. The file rereads an empty value as a bare
// name (`CmykDeviceLinkProfile`, which the print system takes for `true`): an empty text is
// written as the printer's no-text choice `None` and read back as empty.
class PresetForm {
  public:
    PresetForm() = default;
    // known: the options of the printer; texts: those among them that hold free text.
    PresetForm(std::set<std::string> known, std::set<std::string> texts)
        : _known(std::move(known)), _texts(std::move(texts)) {}
    // The options of the panel's printer, its free-text options by their controls.
    static PresetForm forPanel(PrintPanel& panel);

    // The pane's options among a destination's, read as a job's options are (in the pane's
    // words or the queue's PPD's, `ppd`): only the printer's own options, a text's `None` as
    // empty.
    std::map<std::string, std::string> paneOptions(
        const std::map<std::string, std::string>& destination, const PpdPrinter* ppd) const;

    struct Stored {
        std::map<std::string, std::string> options;
        // Empty when every value can be written exactly; else names the option and why not.
        std::string error;
        // Values the file holds but `lp -d QUEUE/NAME` does not send exactly.
        std::vector<std::string> warnings;
        bool ok() const { return error.empty(); }
    };
    // The options as a preset holds them; refused, with the option's name, when the file
    // cannot give a value back exactly.
    Stored stored(const std::map<std::string, std::string>& options) const;

    bool isText(const std::string& key) const { return _texts.count(key) != 0; }
    bool knows(const std::string& key) const { return _known.count(key) != 0; }

  private:
    std::set<std::string> _known;
    std::set<std::string> _texts;
};

// An lpoptions line ends after about 8 KB: what follows is lost when libcups reads the file
// back. A preset's line stays below this.
constexpr std::size_t kMaxPresetLineOctets = 8000;

// Where a preset is written: the user's lpoptions (~/.cups/lpoptions, through libcups), or the
// system's (lpoptions in the print system's configuration folder, /etc/cups), which every user
// of the machine sees and which needs an administrator's rights.
enum class PresetScope { User, System };

// Writes the options (in the stored form) as the preset QUEUE/NAME, over a preset of that name.
// Empty on success, else why nothing was written. The file is read back: a value that did not
// come back exactly puts the file back as it was and is named.
std::string savePreset(const std::optional<std::string>& server, const std::string& queue,
                       const std::string& name, const std::map<std::string, std::string>& stored,
                       PresetScope scope);
// Removes the preset. Empty on success, else why not (a preset of the system's file is removed
// only with PresetScope::System; the user's of the same name, in front of it, with User, after
// which the system's shows again).
std::string deletePreset(const std::optional<std::string>& server, const std::string& queue,
                         const std::string& name, PresetScope scope);

// The system's lpoptions file: CUPS_SERVERROOT's, else /etc/cups's.
std::string systemOptionsFile();

// The pane's options that the queue (instance empty) or its preset gives the panel's printer;
// ppd: the queue's, whose keywords and choices a destination's options may be written in.
DestinationOptionsResult panelDestinationOptions(PrintPanel& panel,
                                                 const std::optional<std::string>& server,
                                                 const std::string& queue,
                                                 const std::string& instance,
                                                 const PpdPrinter* ppd);
// The options a session on the queue starts from, for the panel's printer: the defaults of the
// queue's PPD file (with withPpdDefaults; a free text whose default is the no-text choice keeps
// the printer's text), then the queue's lpoptions (the system's, then the user's), or the
// preset's options instead when preset names one. Only the printer's own options.
DestinationOptionsResult queueStartOptions(PrintPanel& panel,
                                           const std::optional<std::string>& server,
                                           const std::string& queue, const std::string& preset,
                                           bool withPpdDefaults);
// Saves the panel's options as the preset QUEUE/NAME; what `lp -d QUEUE/NAME` would not send
// exactly goes to warnings. Empty on success, else why nothing was saved.
std::string savePanelPreset(PrintPanel& panel, const std::optional<std::string>& server,
                            const std::string& queue, const std::string& name, PresetScope scope,
                            std::vector<std::string>& warnings);
// Lays the options over the panel as if a person had set each: the store takes them and every
// changed option is told as its control tells a change, so that the pane's rules follow.
void layOptions(PrintPanel& panel, const std::map<std::string, std::string>& options);

}  // namespace host
