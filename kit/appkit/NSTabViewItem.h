#pragma once

#include <memory>
#include <string>

#include "kit/appkit/NSView.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSTabView;

// One page of a tab view: a label, an identifier and its view (owned).
class NSTabViewItem : public NSObject {
  public:
    explicit NSTabViewItem(std::string identifier = "");
    ~NSTabViewItem() override;

    const std::string& label() const { return _label; }
    void setLabel(const std::string& label);
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(const std::string& identifier) { _identifier = identifier; }

    NSView* view() const { return _view.get(); }
    // Takes ownership; the earlier view is released.
    NSView* setView(std::unique_ptr<NSView> view);

    NSTabView* tabView() const { return _tabView; }

  private:
    friend class NSTabView;
    std::string _label;
    std::string _identifier;
    std::unique_ptr<NSView> _view;
    NSTabView* _tabView = nullptr;
};

}  // namespace kit
