#include "kit/foundation/NSBundle.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "kit/foundation/NSUserDefaults.h"

namespace kit {

namespace fs = std::filesystem;

namespace {

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// "de-CH" and "de_CH" name the same localisation; letters compare without case.
std::string normalise(std::string_view lang) {
    std::string out;
    for (char c : lang) {
        if (c == '_') c = '-';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out += c;
    }
    return out;
}

}  // namespace

NSBundle::NSBundle(std::string path)
    : _path(std::move(path)), _resourcePath(_path + "/Contents/Resources") {
    if (auto info = dictionaryWithContentsOfFile(_path + "/Contents/Info.plist"))
        _info = std::move(*info);
    auto region = objectForInfoDictionaryKey("CFBundleDevelopmentRegion");
    _developmentLocalization = region && !region->empty() ? *region : "en";
}

std::unique_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return nullptr;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return std::unique_ptr<NSBundle>(new NSBundle(std::move(p)));
}

std::string NSBundle::resourcePath() const { return _resourcePath; }

std::optional<std::string> NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    auto it = _info.find(key);
    if (it == _info.end() || !it->second.isString()) return std::nullopt;
    return *it->second.string();
}

std::string NSBundle::developmentLocalization() const { return _developmentLocalization; }

namespace {

constexpr std::string_view kLproj = ".lproj";

// The names of the regular files in a folder (symbolic links followed, as a lookup by path
// would); the names of its .lproj folders when lprojs is given. The listing tells most entries'
// types itself: only a symbolic link, or an entry of a file system that does not tell, is asked
// after with stat.
void listFolder(const std::string& folder, std::set<std::string, std::less<>>& files,
                std::vector<std::string>* lprojs) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::string path = folder + "/";
    const std::size_t base = path.size();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            path.resize(base);
            path += name;
            struct stat st;
            if (::stat(path.c_str(), &st) != 0) continue;
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type == DT_REG)
            files.emplace(name);
        else if (lprojs && type == DT_DIR && name.size() > kLproj.size() && name.ends_with(kLproj))
            lprojs->emplace_back(name.substr(0, name.size() - kLproj.size()));
    }
    ::closedir(dir);
}

}  // namespace

const NSBundle::Contents& NSBundle::contents() const {
    if (_contents) return *_contents;
    Contents c;
    std::vector<std::string> lprojs;
    listFolder(_resourcePath, c.resources, &lprojs);
    for (const auto& language : lprojs)
        listFolder(_resourcePath + "/" + language + std::string(kLproj), c.lprojs[language],
                   nullptr);
    return _contents.emplace(std::move(c));
}

std::vector<std::string> NSBundle::localizations() const {
    std::vector<std::string> out;
    for (const auto& [language, files] : contents().lprojs) out.push_back(language);
    return out;  // sorted: the map's order
}

// The bundle's localisations in the order they are to be searched: each preferred language
// ("AppleLanguages", then the development region) matched exactly, then by its language part
// alone ("de-CH" falls back to "de"). The preferred languages can change at any time, so they
// are asked for at every lookup; the order is made again only when they changed.
const std::vector<std::string>& NSBundle::searchOrder() const {
    unsigned long generation = 0;
    const auto& langs = NSUserDefaults::standardUserDefaults().preferredLanguages(&generation);
    if (_orderMade && generation == _orderLanguages) return _order;
    std::vector<std::string> wanted;
    if (langs) {
        if (const NSArray* a = langs->array())
            for (const auto& l : *a)
                if (const auto* s = l.string()) wanted.push_back(*s);
    }
    wanted.push_back(_developmentLocalization);

    const auto& have = contents().lprojs;
    std::vector<std::string> order;
    auto add = [&](const std::string& lproj) {
        if (std::find(order.begin(), order.end(), lproj) == order.end()) order.push_back(lproj);
    };
    for (const auto& w : wanted) {
        const std::string nw = normalise(w);
        bool found = false;
        for (const auto& [h, files] : have)
            if (normalise(h) == nw) add(h), found = true;
        if (found) continue;
        const std::string base = nw.substr(0, nw.find('-'));
        for (const auto& [h, files] : have)
            if (normalise(h) == base) add(h);
    }
    _order = std::move(order);
    _orderLanguages = generation;
    _orderMade = true;
    ++_orderMadeCount;
    return _order;
}

const NSDictionary* NSBundle::dictionaryForResource(const std::string& name,
                                                    const std::string& type,
                                                    std::string* error) const {
    const std::optional<std::string> path = pathForResource(name, type);
    if (!path) {
        if (error) *error = "no such resource";
        return nullptr;
    }
    auto it = _dictionaries.find(*path);
    if (it == _dictionaries.end()) {
        ReadDictionary read;
        std::string why;
        read.dictionary = dictionaryWithContentsOfFile(*path, &why);
        if (!read.dictionary) read.error = why;
        it = _dictionaries.emplace(*path, std::move(read)).first;
    }
    if (!it->second.dictionary) {
        if (error) *error = it->second.error;
        return nullptr;
    }
    return &*it->second.dictionary;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name,
                                                     const std::string& type) const {
    if (name.empty()) return std::nullopt;
    const std::string file = type.empty() ? name : name + "." + type;
    // A name that reaches into a sub-folder is not among the listed files: ask the file system.
    const bool nested = file.find('/') != std::string::npos;
    const Contents& c = contents();
    const std::string direct = _resourcePath + "/" + file;
    if (nested ? isFile(direct) : c.resources.count(file) != 0) return direct;
    for (const auto& lproj : searchOrder()) {
        std::string p = _resourcePath;
        p.append("/").append(lproj).append(".lproj/").append(file);
        if (nested) {
            if (isFile(p)) return p;
            continue;
        }
        const auto it = c.lprojs.find(lproj);
        if (it != c.lprojs.end() && it->second.count(file) != 0) return p;
    }
    return std::nullopt;
}

const NSBundle::Table* NSBundle::table(const std::string& language,
                                       const std::string& tableName) const {
    auto& byLanguage = _tables[tableName];
    auto it = byLanguage.find(language);
    if (it != byLanguage.end()) return &it->second;
    // A damaged or unreadable table counts as missing: its keys fall through to the next
    // localisation.
    return &byLanguage
                .emplace(language, Table::withContentsOfFile(_resourcePath + "/" + language +
                                                             ".lproj/" + tableName + ".strings"))
                .first->second;
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::string& tableName) const {
    static const std::string kLocalizable = "Localizable";
    const std::string& name = tableName.empty() ? kLocalizable : tableName;
    for (const Table* t : tablesToSearch(name))
        if (const auto text = t->find(key)) return std::string(*text);
    return value.empty() ? key : value;
}

const std::vector<const NSBundle::Table*>& NSBundle::tablesToSearch(
    const std::string& tableName) const {
    const std::vector<std::string>& order = searchOrder();
    if (!_searchTables || _searchTables->order != _orderMadeCount ||
        _searchTables->name != tableName) {
        SearchTables s{tableName, _orderMadeCount, {}};
        for (const auto& lproj : order) s.tables.push_back(table(lproj, tableName));
        _searchTables = std::move(s);
    }
    return _searchTables->tables;
}

}  // namespace kit
