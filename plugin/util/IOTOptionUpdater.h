#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/PropertyList.h"
#include "plugin/framework/PPSPUI.h"

// The paper-handling option tables of the press: which output trays, finishing choices (staple,
// punch, fold, crease mode) and input slots a device configuration offers, and how a
// print-option control's pop-up list is cut down to them or loaded with them.
//
// Class-level operations only: nothing is kept between calls, every call builds its tables
// afresh. Arguments that may be missing are pointers; a missing one gets the defined answer
// given beside each operation, never a crash.
class IOTOptionUpdater {
  public:
    using PPSPUI = ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
    // Label, then key (the option value).
    using PopupEntry = ComNORVESTAX4MORAV1ProductionPress_Plugin::PopupEntry;
    // Tray code ("2", "14") to pop-up entry.
    using TrayTable = std::map<std::string, PopupEntry>;
    // A device's record (a destination or a tray): read by position, the code first.
    using Record = std::vector<std::string>;
    // Capability key to value; a capability is present only when its value is exactly "true".
    using CapabilityDictionary = std::map<std::string, std::string>;
    // Option group table: entry i of the key list names the capabilities of which at least one
    // must be present for the option values of entry i of the option list to exist.
    using GroupList = std::vector<std::vector<std::string>>;

    IOTOptionUpdater() = delete;

    // ---- Output trays.

    // Adds the output tray table; other keys already there stay.
    static void getOutputTrayDict(TrayTable& dict);
    // Adds the map from the device's destination type code to a tray code.
    static void getDstTypeMap(std::map<std::string, std::string>& dict);
    // Appends "Auto", then one entry per destination record whose type the map knows, in order;
    // a second stacker ("10") seen after the first ("9") is followed by "Autochange".
    static void getOutputTrayArray(std::vector<PopupEntry>& array,
                                   const std::vector<Record>* input);
    // Whether an entry's key is "Documentfinishing" (the external finisher). False for none.
    static bool isDocumentfinishing(const std::vector<PopupEntry>* array);

    // ---- Finishing: each empties both lists, then fills them with its table.

    static void getStapleOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions);
    static void getPunchOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions);
    static void getFoldOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions);
    static void getCreaseModeOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions);

    // ---- Capability tests.

    // Whether at least one of the keys is present. False for a missing or empty dictionary or
    // key list.
    static bool isEnableWithDict(const CapabilityDictionary* deviceDict,
                                 const std::vector<std::string>* keyArray);
    static bool hasStapleForTCBMWithDevice(const CapabilityDictionary* deviceDict);
    static bool isFoldForTCBM(const CapabilityDictionary* deviceDict);

    // ---- Controls.

    // Cuts the control's pop-up list down to the groups the device supports and answers
    // whether the control stays shown. No control: false. A missing dictionary or list, or no
    // group supported: the control is hidden, its list untouched, and the answer is false.
    // The two lists are walked group by group over the longer one: a group whose key list is
    // missing is not supported, so its option values go; a group without option values takes
    // nothing away.
    static bool updatePopupButtonComponent(PPSPUI* control, const CapabilityDictionary* deviceDict,
                                           const GroupList* keyDevices,
                                           const GroupList* keyOptions);
    // Takes the values out of the control's pop-up list, then puts the control's earlier value
    // back, or selects its default when it had none. Nothing for no control or no values.
    static void updatePopupButtonComponent(PPSPUI* control,
                                           const std::vector<std::string>* removeItems);

    // Key to label of every element that is an array of exactly two strings; a later entry of
    // the same key replaces an earlier one. Nothing for no list.
    static std::optional<std::map<std::string, std::string>> convertArrayToDict(
        const kit::NSArray* array);
    static std::optional<std::map<std::string, std::string>> convertArrayToDict(
        const std::vector<PopupEntry>* array);

    // ---- Input slots.

    // Adds the input slot table. isInputSlot picks the keys of codes "0" and "5";
    // hasTrayInterposer decides whether code "9" is present.
    static void getInputSlotDict(TrayTable& dict, bool isInputSlot, bool hasTrayInterposer);
    // Appends the entries of the prefix codes, then "Tray1" unless a record has code "1", then
    // the records' codes, then the suffix codes; codes the table lacks are skipped.
    static void getInputSlotArray(std::vector<PopupEntry>& array, const std::vector<Record>* input,
                                  const std::vector<std::string>* preKey,
                                  const std::vector<std::string>* suffKey, bool isInputSlot,
                                  bool hasTrayInterposer);
    // The same with the input-slot flag false.
    static void getInputSlotArray(std::vector<PopupEntry>& array, const std::vector<Record>* input,
                                  const std::vector<std::string>* preKey,
                                  const std::vector<std::string>* suffKey, bool hasTrayInterposer);
    // Loads the entries into the control's pop-up list; unless the control then shows the print
    // option's value, puts its earlier value back, or selects its default when it had none.
    // Nothing for no control, nor for no list (the control keeps the list it has).
    static void updateInputSlotPPSPUI(PPSPUI* control, const std::vector<PopupEntry>* array);
};
