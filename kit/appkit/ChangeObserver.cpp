/*
 * Keeps one process-wide list of observers and sends each notice to those on it, in order of
 * registration. The note functions differ only in the callback they hand to tell, which walks the
 * list for them.
 */
#include "kit/appkit/ChangeObserver.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {
// Few observers (one front end); a copy is walked so that an observer may remove itself.
std::vector<ChangeObserver*>& observers() {
    // Never freed, so views and observers destroyed while the process exits can still reach the
    // list.
    static std::vector<ChangeObserver*>* list = new std::vector<ChangeObserver*>();
    return *list;
}

template <class Call>
void tell(Call call) {
    std::vector<ChangeObserver*>& list = observers();
    if (list.empty()) return;
    std::vector<ChangeObserver*> copy = list;
    for (ChangeObserver* o : copy) {
        // The copy may hold an observer that an earlier callback removed: with A, B and C
        // registered, if A removes B, B is skipped and C is still told. One added meanwhile waits
        // for the next notice.
        if (std::find(list.begin(), list.end(), o) != list.end()) call(*o);
    }
}
}  // namespace

ChangeObserver::~ChangeObserver() { removeObserver(this); }

void ChangeObserver::addObserver(ChangeObserver* observer) {
    if (observer == nullptr) return;
    std::vector<ChangeObserver*>& list = observers();
    // A second registration is ignored, so one removal is enough.
    if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void ChangeObserver::removeObserver(ChangeObserver* observer) {
    std::vector<ChangeObserver*>& list = observers();
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

bool ChangeObserver::hasObservers() { return !observers().empty(); }

void ChangeObserver::noteViewChanged(NSView& view) {
    tell([&](ChangeObserver& o) { o.viewDidChange(view); });
}
void ChangeObserver::noteSubviewsChanged(NSView& view) {
    tell([&](ChangeObserver& o) { o.subviewsDidChange(view); });
}
void ChangeObserver::noteViewWillDeallocate(NSView& view) {
    tell([&](ChangeObserver& o) { o.viewWillDeallocate(view); });
}
void ChangeObserver::noteWindowChanged(NSWindow& window) {
    tell([&](ChangeObserver& o) { o.windowDidChange(window); });
}
void ChangeObserver::noteWindowWillDeallocate(NSWindow& window) {
    tell([&](ChangeObserver& o) { o.windowWillDeallocate(window); });
}

}  // namespace kit
