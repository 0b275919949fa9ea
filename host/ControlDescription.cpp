/*
 * Turns a property list dictionary into a ControlDescription, and finds the file such dictionaries
 * are read from. A Reader first sorts the dictionary's values by known key; readNested then takes
 * them out by type, settles the kind, repairs the slider's range and calls itself for the
 * children. A value of the wrong type or out of range leaves the field's default in place and adds
 * a text to the problems of that same description. Both readControlDescriptions functions end in
 * readDescriptions, which gives the path beside the outcome.
 */
#include "host/ControlDescription.h"

#include "kit/foundation/NSBundle.h"
#include "plugin/framework/ControlDescriptionsFile.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace host {

namespace {

// The slider's range is used for arithmetic; these bounds keep it finite and its value texts
// short, whatever the file says.
constexpr double kLargestSliderMagnitude = 1e9;
// Decimals may be 0 to 6. Together with the magnitude above, the longest such number is
// -1000000000.000000, which is 18 characters.
constexpr int kMostDecimals = 6;
// Controls nest a few levels at most; deeper nesting is a damaged file, not a layout.
constexpr int kDeepestNesting = 8;

// The keys a description may hold, by their place in kKnownKeys.
enum Key : std::size_t {
    // The order must match kKnownKeys entry for entry: kItems is 3 and kKnownKeys[3] is "Items". A
    // new key goes into both at the same place, before kKnownKeyCount, which sizes the arrays and
    // also stands for a key that is not known.
    kMainKeyword,
    kType,
    kTitle,
    kItems,
    kDefault,
    kOnValue,
    kOffValue,
    kMinimum,
    kMaximum,
    kIncrement,
    kDecimals,
    kEditable,
    kButtonTitle,
    kToolTip,
    kEnabled,
    kHidden,
    kChildren,
    kKnownKeyCount
};

// Views, so that telling a key apart takes a length test rather than a walk through it.
constexpr std::string_view kKnownKeys[kKnownKeyCount] = {
    "MainKeyword", "Type",    "Title",   "Items",     "Default",  "OnValue",
    "OffValue",    "Minimum", "Maximum", "Increment", "Decimals", "Editable",
    "ButtonTitle", "ToolTip", "Enabled", "Hidden",    "Children"};

// Gives kKnownKeyCount when nothing matches. The comparison is exact, so "title" is an unknown
// key.
std::size_t knownKeyIndex(std::string_view key) {
    std::size_t i = 0;
    while (i < kKnownKeyCount && kKnownKeys[i] != key) ++i;
    return i;
}

// Walks the description once: each known key's value is kept by its place among the known
// keys, so that the many look-ups after it neither build a key string nor search anything,
// and every other key is reported as unknown, in the map's order.
class Reader {
  public:
    // Only the addresses of the values are kept, so the dictionary must outlive the reader.
    // Unknown keys are reported here, ahead of the problems that the later look-ups find.
    Reader(const kit::NSDictionary& d, ControlDescription& out) : _out(out) {
        for (const auto& [key, value] : d) {
            const std::size_t i = knownKeyIndex(key);
            if (i == kKnownKeyCount)
                problem("unknown key " + key);
            else
                _values[i] = &value;
        }
    }

    // Null means that the key is absent, which the typed readers below do not count as a problem.
    const kit::PropertyList* find(Key key) const { return _values[key]; }

    void problem(const std::string& text) { _out.problems.push_back(text); }

    // An empty string is a value like any other: OnValue "" replaces the default "True".
    void string(Key key, std::string& out) {
        if (const kit::PropertyList* v = find(key)) {
            if (const std::string* s = v->string()) {
                out = *s;
            } else {
                problem(name(key) + " is not a string");
            }
        }
    }

    // Stays unset when the key is absent or ill-typed, so an empty Default can be told from none
    // at all.
    void optionalString(Key key, std::optional<std::string>& out) {
        if (const kit::PropertyList* v = find(key)) {
            if (const std::string* s = v->string()) {
                out = *s;
            } else {
                problem(name(key) + " is not a string");
            }
        }
    }

    void boolean(Key key, std::optional<bool>& out) {
        if (const kit::PropertyList* v = find(key)) {
            if (const bool* b = v->boolean()) {
                out = *b;
            } else {
                problem(name(key) + " is not a boolean");
            }
        }
    }

    // Takes integers and reals alike; out changes only once the number has passed the checks.
    void number(Key key, double& out) {
        if (const kit::PropertyList* v = find(key)) {
            double n;
            if (const std::int64_t* i = v->integer()) {
                n = static_cast<double>(*i);
            } else if (const double* r = v->real()) {
                n = *r;
            } else {
                problem(name(key) + " is not a number");
                return;
            }
            // NaN needs the finite test: it compares false with everything and would pass the
            // magnitude test. Exactly 1e9 is still accepted.
            if (!std::isfinite(n) || std::fabs(n) > kLargestSliderMagnitude) {
                problem(name(key) + " is out of range");
                return;
            }
            out = n;
        }
    }

    // The range is tested on the 64-bit value, before the cast: 4294967298 would otherwise wrap to
    // 2 and pass as a number of decimals.
    void integer(Key key, int& out, int lowest, int highest) {
        if (const kit::PropertyList* v = find(key)) {
            const std::int64_t* i = v->integer();
            if (i == nullptr) {
                problem(name(key) + " is not an integer");
            } else if (*i < lowest || *i > highest) {
                problem(name(key) + " is out of range");
            } else {
                out = static_cast<int>(*i);
            }
        }
    }

  private:
    static std::string name(Key key) { return std::string(kKnownKeys[key]); }

    ControlDescription& _out;
    // The empty braces set every slot to null, which find relies on for absent keys.
    const kit::PropertyList* _values[kKnownKeyCount] = {};
};

// The key asked of children, made once rather than at every look-up.
const std::string kChildKeyword = "MainKeyword";

// An item's key and label (nullptr: absent, or the item is no dictionary), found in one walk
// over the item's few entries rather than a search for each.
void itemParts(const kit::PropertyList& item, const kit::PropertyList*& key,
               const kit::PropertyList*& label) {
    // The outputs are left alone when nothing is found, so the caller must set them to null first.
    const kit::NSDictionary* d = item.dictionary();
    if (d == nullptr) return;
    for (const auto& [name, value] : *d) {
        if (name == "Key") {
            key = &value;
        } else if (name == "Label") {
            label = &value;
        }
    }
}

}  // namespace

// readNested compares Type with these texts, so changing one changes which files are understood.
const char* kindName(ControlDescription::Kind kind) {
    switch (kind) {
        case ControlDescription::Kind::PopUp: return "PopUp";
        case ControlDescription::Kind::CheckBox: return "CheckBox";
        case ControlDescription::Kind::Slider: return "Slider";
        case ControlDescription::Kind::Text: return "Text";
        case ControlDescription::Kind::Group: return "Group";
    }
    // Reached only by a value outside the enumeration.
    return "Text";
}

ControlDescription ControlDescription::read(const kit::PropertyList& description) {
    return readNested(description, 0);
}

// depth is 0 for the outermost description and grows by one per level. Depths 0 to 8 are read; a
// Children entry at depth 8 is reported and dropped, while the control that holds it is kept.
ControlDescription ControlDescription::readNested(const kit::PropertyList& description, int depth) {
    ControlDescription out;
    const kit::NSDictionary* d = description.dictionary();
    if (d == nullptr) {
        out.problems.push_back("the description is not a dictionary");
        return out;
    }
    Reader r(*d, out);

    r.string(kMainKeyword, out.mainKeyword);
    r.string(kTitle, out.titleKey);

    if (const kit::PropertyList* items = r.find(kItems)) {
        if (const kit::NSArray* array = items->array()) {
            out.items.reserve(array->size());
            for (std::size_t i = 0; i < array->size(); ++i) {
                const kit::PropertyList* key = nullptr;
                const kit::PropertyList* label = nullptr;
                itemParts((*array)[i], key, label);
                if (key == nullptr || key->string() == nullptr) {
                    // The texts count items from 1, so a fault at index 0 reads "item 1". Only
                    // that item is dropped; the rest keep their order.
                    r.problem("item " + std::to_string(i + 1) + " has no string Key");
                    continue;
                }
                Item item;
                item.key = *key->string();
                if (label != nullptr && label->string() != nullptr) {
                    item.labelKey = *label->string();
                } else {
                    // A missing Label is allowed and silent; only one of the wrong type is
                    // reported. Either way the key serves as the label.
                    if (label != nullptr) {
                        r.problem("item " + std::to_string(i + 1) + " Label is not a string");
                    }
                    item.labelKey = item.key;
                }
                out.items.push_back(std::move(item));
            }
        } else {
            r.problem("Items is not an array");
        }
    }

    // Without a usable Type the presence of Items decides, even when Items is not an array: that
    // gives a pop-up with no items. A known Type overrides this choice.
    out.kind = r.find(kItems) != nullptr ? Kind::PopUp : Kind::Text;
    if (const kit::PropertyList* type = r.find(kType)) {
        const std::string* name = type->string();
        const Kind kinds[] = {Kind::PopUp, Kind::CheckBox, Kind::Slider, Kind::Text, Kind::Group};
        bool found = false;
        for (Kind k : kinds) {
            // A Type that is not a string leaves name null, matches nothing and so ends in the
            // message below.
            if (name != nullptr && *name == kindName(k)) {
                out.kind = k;
                found = true;
                break;
            }
        }
        if (!found) {
            r.problem(name != nullptr ? "unknown Type " + *name : "Type is not a string");
        }
    }

    r.optionalString(kDefault, out.defaultValue);
    r.string(kOnValue, out.onValue);
    r.string(kOffValue, out.offValue);
    r.number(kMinimum, out.minimum);
    r.number(kMaximum, out.maximum);
    r.number(kIncrement, out.increment);
    r.integer(kDecimals, out.decimals, 0, kMostDecimals);
    // Tested once both bounds are read, since either may be a default: Minimum 200 alone meets the
    // default maximum of 100, so the range becomes 200 to 200.
    if (out.maximum < out.minimum) {
        r.problem("Maximum is below Minimum");
        out.maximum = out.minimum;
    }
    // Zero and negative steps both become 1. NaN cannot arrive here, since number refuses it.
    if (!(out.increment > 0)) {
        r.problem("Increment is not above 0");
        out.increment = 1;
    }
    // Absent and false mean the same for Editable, unlike Enabled and Hidden below, which stay
    // unset when absent.
    std::optional<bool> editable;
    r.boolean(kEditable, editable);
    out.editable = editable.value_or(false);
    r.optionalString(kButtonTitle, out.buttonTitleKey);
    r.optionalString(kToolTip, out.toolTipKey);
    r.boolean(kEnabled, out.enabled);
    r.boolean(kHidden, out.hidden);

    if (const kit::PropertyList* children = r.find(kChildren)) {
        // Tested before the array is looked at, so the recursion is bounded however deep the file
        // nests.
        if (depth >= kDeepestNesting) {
            r.problem("Children nested too deep");
        } else if (const kit::NSArray* array = children->array()) {
            out.children.reserve(array->size());
            for (std::size_t i = 0; i < array->size(); ++i) {
                const kit::PropertyList& child = (*array)[i];
                const kit::PropertyList* keyword = child.objectForKey(kChildKeyword);
                // A child must name its keyword, while the outermost description may lack one
                // without a problem being noted.
                if (!child.isDictionary() || keyword == nullptr || keyword->string() == nullptr ||
                    keyword->string()->empty()) {
                    r.problem("child " + std::to_string(i + 1) +
                              " is not a description with a MainKeyword");
                    continue;
                }
                // The child's problems stay in the child's own list, so whoever logs them must
                // walk the children too.
                out.children.push_back(readNested(child, depth + 1));
            }
        } else {
            r.problem("Children is not an array");
        }
    }
    return out;
}

namespace {

ControlDescriptionsRead readDescriptions(const std::optional<std::string>& uiFilePath,
                                         const kit::NSBundle* bundle) {
    ControlDescriptionsRead read;
    read.descriptions = ComNORVESTAX4MORAV1ProductionPress_Plugin::readControlDescriptions(
        uiFilePath, bundle, &read.error);
    // The path is filled in whether or not the reading succeeded; ok() tells the two apart.
    if (uiFilePath) {
        read.path = *uiFilePath;
    } else if (bundle != nullptr) {
        read.path = bundle->pathForResource("UI", "plist").value_or("");
    }
    return read;
}

}  // namespace

ControlDescriptionsRead readControlDescriptions(const std::optional<std::string>& uiFilePath,
                                                const kit::NSBundle* bundle) {
    return readDescriptions(uiFilePath, bundle);
}

ControlDescriptionsRead readControlDescriptions(const std::optional<std::string>& uiFilePath,
                                                const std::string& bundlePath) {
    // A named file wins and the bundle is not opened, so a wrong bundlePath does no harm here.
    if (uiFilePath) return readDescriptions(uiFilePath, nullptr);
    const std::unique_ptr<kit::NSBundle> bundle = kit::NSBundle::bundleWithPath(bundlePath);
    if (!bundle) {
        ControlDescriptionsRead read;
        read.error = bundlePath + ": the bundle holds no control descriptions (UI.plist)";
        return read;
    }
    // uiFilePath is empty at this point, so the bundle decides. It is closed on return.
    return readDescriptions(uiFilePath, bundle.get());
}

}  // namespace host
