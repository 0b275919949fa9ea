#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NSObject.h"
#include "kit/foundation/PropertyList.h"

namespace kit {

namespace detail {

// A strings table as a bundle looks its keys up, since a pane asks for a hundred of them: the
// file's text, decoded once where it lies, and an open-addressed index of its entries, so that
// a table costs a few blocks however many entries it has and a lookup is one hash probe.
class StringsLookupTable {
  public:
    // The table of a file; empty when the file is missing, no regular file, unreadable,
    // oversized or damaged (as stringsTableWithContentsOfFile would give nothing).
    static StringsLookupTable withContentsOfFile(const std::string& path);
    // The table of a file's bytes; empty when they are damaged or more than a table holds.
    static StringsLookupTable withBytes(std::string bytes);
    // The value of a key; of a key written more than once, the last.
    std::optional<std::string_view> find(std::string_view key) const;
    // The number of keys.
    std::size_t size() const;

  private:
    struct Entry {  // offsets into _text
        std::uint32_t key, keyLength, value, valueLength;
    };
    std::string_view key(const Entry& e) const { return {_text.data() + e.key, e.keyLength}; }
    // The slot of a key: the one that holds it, else the empty one where it would go.
    std::size_t slotOf(std::string_view key) const;
    void index();

    std::string _text;
    std::vector<Entry> _entries;  // in the file's order
    // Entry numbers + 1 (0: an empty slot); a power of two of them, or none for no entries.
    std::vector<std::uint32_t> _slots;
};

}  // namespace detail

// A bundle in the platform's layout:
//   <path>/Contents/Info.plist
//   <path>/Contents/Resources/<resources>
//   <path>/Contents/Resources/<language>.lproj/<table>.strings
class NSBundle : public NSObject {
  public:
    // Nothing when the folder does not exist.
    static std::unique_ptr<NSBundle> bundleWithPath(const std::string& path);

    const std::string& bundlePath() const { return _path; }
    std::string resourcePath() const;  // <path>/Contents/Resources
    const NSDictionary& infoDictionary() const { return _info; }
    std::optional<std::string> objectForInfoDictionaryKey(const std::string& key) const;
    std::string developmentLocalization() const;  // CFBundleDevelopmentRegion, else "en"

    // Path of Resources/<name>.<type>, else of the first preferred <language>.lproj/<name>.<type>;
    // nothing when none exists. An empty type means the name holds the whole file name.
    std::optional<std::string> pathForResource(const std::string& name,
                                               const std::string& type) const;
    // The dictionary of a property-list resource, found as pathForResource finds it and read
    // once for the bundle's life (its files are its own while it is loaded), so that every
    // reader of one run shares one read. nullptr when there is none or it holds no dictionary;
    // `error` then says why, as dictionaryWithContentsOfFile says it ("no such resource" when
    // the bundle has none).
    const NSDictionary* dictionaryForResource(const std::string& name, const std::string& type,
                                              std::string* error = nullptr) const;

    // The localised text of a key from table (empty: "Localizable"), searched in the preferred
    // localisations (user default "AppleLanguages", then the development region). A key missing
    // everywhere gives value, or the key itself when value is empty.
    std::string localizedStringForKey(const std::string& key, const std::string& value,
                                      const std::string& table) const;

    // The localisations the bundle has (<language>.lproj folders), sorted.
    std::vector<std::string> localizations() const;

  private:
    explicit NSBundle(std::string path);
    using Table = detail::StringsLookupTable;
    const Table* table(const std::string& language, const std::string& table) const;

    // What the bundle holds, learnt once on first use: a bundle's files are its own while it is
    // loaded, so its folders are listed once instead of at every lookup.
    struct Contents {
        std::set<std::string, std::less<>> resources;  // regular files of Resources/
        // <language> of each .lproj folder, sorted, with the regular files it holds.
        std::map<std::string, std::set<std::string, std::less<>>> lprojs;
    };
    const Contents& contents() const;
    // The localisations to search, for the preferred languages now in effect.
    const std::vector<std::string>& searchOrder() const;

    std::string _path;
    std::string _resourcePath;
    NSDictionary _info;
    mutable std::optional<Contents> _contents;
    std::string _developmentLocalization;
    // The last search order with the "AppleLanguages" value it was made for.
    mutable bool _orderMade = false;
    mutable unsigned long _orderLanguages = 0;  // the languages' generation it was made for
    mutable std::vector<std::string> _order;
    // Tables read on first use, by table name and then language, so that a lookup finds its
    // table without building a key; a missing table is cached as empty.
    mutable std::map<std::string, std::map<std::string, Table>> _tables;
    // The tables of the last table name asked for, in the search order it was asked in (map
    // entries stay where they are); _orderMadeCount tells a search order made again.
    struct SearchTables {
        std::string name;
        unsigned long order = 0;
        std::vector<const Table*> tables;
    };
    const std::vector<const Table*>& tablesToSearch(const std::string& tableName) const;
    mutable unsigned long _orderMadeCount = 0;
    mutable std::optional<SearchTables> _searchTables;
    // Property-list resources read, by path: the dictionary, or why there is none.
    struct ReadDictionary {
        std::optional<NSDictionary> dictionary;
        std::string error;
    };
    mutable std::map<std::string, ReadDictionary> _dictionaries;
};

// Strings tables in the platform's classic text form: "key" = "value"; with /* */ and //
// comments and backslash escapes; UTF-8, or UTF-16 with a byte order mark. Nothing when the
// text is damaged.
std::optional<std::map<std::string, std::string>> parseStringsTable(const void* bytes,
                                                                    std::size_t length);
// The table of a file. Only a regular file is read, without blocking (a FIFO gives nothing at
// once); nothing when it is missing, no regular file, unreadable, oversized or damaged.
std::optional<std::map<std::string, std::string>> stringsTableWithContentsOfFile(
    const std::string& path);

}  // namespace kit
