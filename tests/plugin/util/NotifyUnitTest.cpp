/*
 * Checks that NotifyUnit's static calls pass names, senders and user info to the default
 * NSNotificationCenter and back to handlers. The tests register handlers, post names, and compare
 * what the handlers recorded. The centre is shared by the whole process, so the fixture resets it
 * around each test. Handlers run inside the post call, which is why expectations can follow a post
 * directly, without an event loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/NSNotificationCenter.h"
#include "plugin/util/NotifyUnit.h"

using kit::NSNotification;
using kit::NSNotificationCenter;
using kit::NSObject;

namespace {

// Names and senders are appended together, so the same index in both vectors describes one
// delivery.
struct Listener : NSObject {
    std::vector<std::string> names;
    std::vector<const NSObject*> senders;
    // The returned handler holds a raw pointer to this listener, so the listener must stay in
    // place for as long as a post can reach it.
    kit::NSNotificationHandler handler() {
        return [this](const NSNotification& n) {
            names.push_back(n.name());
            senders.push_back(n.object());
        };
    }
};

class NotifyUnitTest : public ::testing::Test {
  protected:
    // Resetting before the test as well as after it keeps registrations made elsewhere in the
    // process from adding deliveries to the counts.
    void SetUp() override { center().resetForTesting(); }
    void TearDown() override { center().resetForTesting(); }
    static NSNotificationCenter& center() { return NSNotificationCenter::defaultCenter(); }
};

TEST_F(NotifyUnitTest, HooksAreTheDefaultCentreNoSenderAndTheNameUnchanged) {
    EXPECT_EQ(&NotifyUnit::notyfyInstance(), &center());
    EXPECT_EQ(NotifyUnit::notyfyObject(), nullptr);
    // The empty name and the one with format specifiers would come back altered if the name were
    // treated as missing or used as a format string.
    for (const std::string name : {"ColorMode", "CmykDeviceLinkProfile_Button", "", "%@ %d"})
        EXPECT_EQ(NotifyUnit::keyNameWithName(name), name);
}

TEST_F(NotifyUnitTest, NamesReachTheCentreUnchanged) {
    // One end of each exchange uses the centre directly. If both went through NotifyUnit, a change
    // made to the name on both sides would cancel out and go unnoticed.
    Listener viaRelay, viaCentre;
    NotifyUnit::addObserver(&viaRelay, viaRelay.handler(), "ColorMode");
    center().postNotificationName("ColorMode", nullptr);  // as a host control posts it
    EXPECT_EQ(viaRelay.names, std::vector<std::string>{"ColorMode"});

    center().addObserver(&viaCentre, viaCentre.handler(), "CmykKPreservation", nullptr);
    NotifyUnit::postNotificationName("CmykKPreservation");
    EXPECT_EQ(viaCentre.names, std::vector<std::string>{"CmykKPreservation"});
    EXPECT_EQ(viaCentre.senders, std::vector<const NSObject*>{nullptr});  // posts carry no sender
}

TEST_F(NotifyUnitTest, AnySenderMatchesUnlessTheCallerFilters) {
    Listener any, filtered;
    NSObject control, other;
    NotifyUnit::addObserver(&any, any.handler(), "RipMode");
    // The fourth argument limits delivery to posts from that sender. Of the three posts below, the
    // one from other and the one without a sender must both be held back.
    NotifyUnit::addObserver(&filtered, filtered.handler(), "RipMode", &control);
    NotifyUnit::postNotificationName("RipMode", &control);
    NotifyUnit::postNotificationName("RipMode", &other);
    NotifyUnit::postNotificationName("RipMode");
    EXPECT_EQ(any.senders, (std::vector<const NSObject*>{&control, &other, nullptr}));
    EXPECT_EQ(filtered.senders, std::vector<const NSObject*>{&control});
}

TEST_F(NotifyUnitTest, UserInfoIsHandedOn) {
    struct Seen : NSObject {
        // The optional keeps a post without user info distinct from one that carries an empty
        // dictionary.
        std::vector<std::optional<kit::NSDictionary>> infos;
        std::vector<const NSObject*> senders;
    } seen;
    NSObject sender;
    NotifyUnit::addObserver(
        &seen,
        [&](const NSNotification& n) {
            seen.infos.push_back(n.userInfo());
            seen.senders.push_back(n.object());
        },
        "N");
    const kit::NSDictionary info{{"k", kit::PropertyList(1)}};
    // The three posts cover info without a sender, both together, and a sender without info, so an
    // overload that dropped or swapped an argument would show at its own index.
    NotifyUnit::postNotificationName("N", info);
    NotifyUnit::postNotificationName("N", &sender, info);
    NotifyUnit::postNotificationName("N", &sender);
    ASSERT_EQ(seen.infos.size(), 3u);
    EXPECT_EQ(seen.infos[0], info);
    EXPECT_EQ(seen.infos[1], info);
    EXPECT_FALSE(seen.infos[2]);
    EXPECT_EQ(seen.senders, (std::vector<const NSObject*>{nullptr, &sender, &sender}));
}

TEST_F(NotifyUnitTest, RemovalOfAllNamesAndOfOneName) {
    Listener pane, dialog;
    NotifyUnit::removeObserver(&pane);  // nothing registered: nothing happens
    for (const char* name : {"ColorMode", "ShadowTonePriority", "CmykColorCorrection"})
        NotifyUnit::addObserver(&pane, pane.handler(), name);
    // The dialog shares the name ColorMode with the pane, so a removal that matched by name and
    // ignored the observer would be caught.
    NotifyUnit::addObserver(&dialog, dialog.handler(), "ColorMode");

    NotifyUnit::removeObserver(&pane, "ShadowTonePriority");
    for (const char* name : {"ColorMode", "ShadowTonePriority", "CmykColorCorrection"})
        NotifyUnit::postNotificationName(name);
    EXPECT_EQ(pane.names, (std::vector<std::string>{"ColorMode", "CmykColorCorrection"}));

    NotifyUnit::removeObserver(&pane);
    pane.names.clear();
    for (const char* name : {"ColorMode", "ShadowTonePriority", "CmykColorCorrection"})
        NotifyUnit::postNotificationName(name);
    EXPECT_TRUE(pane.names.empty());
    // ColorMode was posted once in each of the two loops, hence two deliveries.
    EXPECT_EQ(dialog.names.size(), 2u);  // another observer's registrations are untouched
    // Posting a name without observers has no result to check; the call just has to return.
    NotifyUnit::postNotificationName("NobodyListens");
}

TEST_F(NotifyUnitTest, ReRegistrationGivesOneDelivery) {
    Listener pane;
    auto registerSet = [&] {
        // Removing first makes the registration repeatable: the second pass replaces the two
        // entries instead of doubling them.
        NotifyUnit::removeObserver(&pane);
        NotifyUnit::addObserver(&pane, pane.handler(), "ColorMode");
        NotifyUnit::addObserver(&pane, pane.handler(), "RipMode");
    };
    registerSet();
    registerSet();  // a second pass, as when a nib is awakened again
    NotifyUnit::postNotificationName("ColorMode");
    NotifyUnit::postNotificationName("RipMode");
    EXPECT_EQ(pane.names, (std::vector<std::string>{"ColorMode", "RipMode"}));

    // Without the removal first, registrations are not merged.
    NotifyUnit::addObserver(&pane, pane.handler(), "ColorMode");
    // Cleared so that the count of two comes from a single post: one delivery for the entry left
    // by registerSet and one for the entry just added.
    pane.names.clear();
    NotifyUnit::postNotificationName("ColorMode");
    EXPECT_EQ(pane.names.size(), 2u);
}

TEST_F(NotifyUnitTest, RemovalDuringAPost) {
    // The first handler tears down the second observer, as a pane closing from a handler would;
    // the removed observer is not called later in that post, nor in any after it.
    Listener second;
    struct First : NSObject {
    } first;
    int firstCalls = 0;
    NotifyUnit::addObserver(
        &first,
        [&](const NSNotification&) {
            ++firstCalls;
            NotifyUnit::removeObserver(&second);
            NotifyUnit::removeObserver(&first, "CmykKPreservation");
        },
        "CmykKPreservation");
    // Registered after first on purpose. Delivery follows registration order here, so first gets
    // to remove second before its turn comes.
    NotifyUnit::addObserver(&second, second.handler(), "CmykKPreservation");
    NotifyUnit::postNotificationName("CmykKPreservation");
    NotifyUnit::postNotificationName("CmykKPreservation");
    // The first post raises the count to 1 and removes both registrations, so the second post
    // finds nobody to call.
    EXPECT_EQ(firstCalls, 1);
    EXPECT_TRUE(second.names.empty());
}

TEST_F(NotifyUnitTest, AHandlerPostingNestsInsideTheOuterPost) {
    // A handler that puts an option back posts its name; that post is delivered before the
    // outer one returns.
    Listener inner;
    struct Outer : NSObject {
    } outer;
    // Shared by both handlers, so it records how their calls interleave. A queued post would give
    // outer, outer done, inner instead.
    std::vector<std::string> order;
    NotifyUnit::addObserver(
        &outer,
        [&](const NSNotification&) {
            order.push_back("outer");
            NotifyUnit::postNotificationName("CmykQuickProfileGeneration");
            order.push_back("outer done");
        },
        "CmykEdit_Button");
    NotifyUnit::addObserver(
        &inner, [&](const NSNotification&) { order.push_back("inner"); },
        "CmykQuickProfileGeneration");
    NotifyUnit::postNotificationName("CmykEdit_Button");
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer done"}));
}

}  // namespace
