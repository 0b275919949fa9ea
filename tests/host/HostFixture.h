#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "tests/support/TempDir.h"

namespace host_test {

// A plug-in bundle with an English strings table, enough for localised titles.
class StringsBundle {
  public:
    explicit StringsBundle(const std::string& strings) {
        _dir.write("Test.plugin/Contents/Info.plist",
                   plist("<dict><key>CFBundleDevelopmentRegion</key><string>en</string></dict>"));
        _dir.write("Test.plugin/Contents/Resources/en.lproj/Localizable.strings", strings);
        _bundle = kit::NSBundle::bundleWithPath(_dir.file("Test.plugin"));
    }
    kit::NSBundle* bundle() const { return _bundle.get(); }

  private:
    TempDir _dir;
    std::unique_ptr<kit::NSBundle> _bundle;
};

// Records the notifications of the names it listens to, in order, and what a probe saw at each
// post (the value of an option when it was announced, say).
class Posts : public kit::NSObject {
  public:
    explicit Posts(std::vector<std::string> names, std::function<std::string()> probe = {})
        : _probe(std::move(probe)) {
        for (const std::string& name : names) {
            kit::NSNotificationCenter::defaultCenter().addObserver(
                this,
                [this](const kit::NSNotification& n) {
                    names_.push_back(n.name());
                    senders.push_back(n.object());
                    if (_probe) seen.push_back(_probe());
                },
                name, nullptr);
        }
    }
    ~Posts() override { kit::NSNotificationCenter::defaultCenter().removeObserver(this); }

    const std::vector<std::string>& names() const { return names_; }
    std::vector<const kit::NSObject*> senders;
    std::vector<std::string> seen;

  private:
    std::function<std::string()> _probe;
    std::vector<std::string> names_;
};

}  // namespace host_test
