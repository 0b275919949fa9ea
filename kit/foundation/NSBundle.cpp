#include "kit/foundation/NSBundle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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

NSBundle::NSBundle(std::string path) : _path(std::move(path)) {
    if (auto info = dictionaryWithContentsOfFile(_path + "/Contents/Info.plist"))
        _info = std::move(*info);
}

std::unique_ptr<NSBundle> NSBundle::bundleWithPath(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec)) return nullptr;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return std::unique_ptr<NSBundle>(new NSBundle(std::move(p)));
}

std::string NSBundle::resourcePath() const { return _path + "/Contents/Resources"; }

std::optional<std::string> NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    auto it = _info.find(key);
    if (it == _info.end() || !it->second.isString()) return std::nullopt;
    return *it->second.string();
}

std::string NSBundle::developmentLocalization() const {
    auto region = objectForInfoDictionaryKey("CFBundleDevelopmentRegion");
    return region && !region->empty() ? *region : "en";
}

std::vector<std::string> NSBundle::localizations() const {
    std::vector<std::string> out;
    std::error_code ec;
    fs::directory_iterator it(resourcePath(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        std::error_code dirEc;
        if (p.extension() == ".lproj" && fs::is_directory(p, dirEc))
            out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The bundle's localisations in the order they are to be searched: each preferred language
// ("AppleLanguages", then the development region) matched exactly, then by its language part
// alone ("de-CH" falls back to "de").
static std::vector<std::string> searchOrder(const NSBundle& bundle) {
    std::vector<std::string> wanted;
    if (auto langs = NSUserDefaults::standardUserDefaults().objectForKey("AppleLanguages")) {
        if (const NSArray* a = langs->array())
            for (const auto& l : *a)
                if (const auto* s = l.string()) wanted.push_back(*s);
    }
    wanted.push_back(bundle.developmentLocalization());

    const std::vector<std::string> have = bundle.localizations();
    std::vector<std::string> order;
    auto add = [&](const std::string& lproj) {
        if (std::find(order.begin(), order.end(), lproj) == order.end()) order.push_back(lproj);
    };
    for (const auto& w : wanted) {
        const std::string nw = normalise(w);
        bool found = false;
        for (const auto& h : have)
            if (normalise(h) == nw) add(h), found = true;
        if (found) continue;
        const std::string base = nw.substr(0, nw.find('-'));
        for (const auto& h : have)
            if (normalise(h) == base) add(h);
    }
    return order;
}

std::optional<std::string> NSBundle::pathForResource(const std::string& name,
                                                     const std::string& type) const {
    if (name.empty()) return std::nullopt;
    const std::string file = type.empty() ? name : name + "." + type;
    const std::string direct = resourcePath() + "/" + file;
    if (isFile(direct)) return direct;
    for (const auto& lproj : searchOrder(*this)) {
        std::string p = resourcePath();
        p.append("/").append(lproj).append(".lproj/").append(file);
        if (isFile(p)) return p;
    }
    return std::nullopt;
}

const std::map<std::string, std::string>* NSBundle::table(const std::string& language,
                                                          const std::string& tableName) const {
    const std::string cacheKey = language + "/" + tableName;
    auto it = _tables.find(cacheKey);
    if (it != _tables.end()) return &it->second;
    std::map<std::string, std::string> entries;
    std::ifstream in(resourcePath() + "/" + language + ".lproj/" + tableName + ".strings",
                     std::ios::binary);
    if (in) {
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        // A damaged table counts as missing: its keys fall through to the next localisation.
        if (auto parsed = parseStringsTable(bytes.data(), bytes.size()))
            entries = std::move(*parsed);
    }
    return &_tables.emplace(cacheKey, std::move(entries)).first->second;
}

std::string NSBundle::localizedStringForKey(const std::string& key, const std::string& value,
                                            const std::string& tableName) const {
    const std::string name = tableName.empty() ? "Localizable" : tableName;
    for (const auto& lproj : searchOrder(*this)) {
        const auto* t = table(lproj, name);
        auto it = t->find(key);
        if (it != t->end()) return it->second;
    }
    return value.empty() ? key : value;
}

}  // namespace kit
