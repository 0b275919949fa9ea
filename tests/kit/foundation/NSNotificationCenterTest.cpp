/*
 * Checks the shared notification centre: who receives a post, how registrations are removed, and
 * what happens when handlers change them, post again or throw. Delivery is synchronous, so the
 * tests can read what their handlers recorded as soon as the post returns. The centre is one
 * object for the whole process, while the observers registered with it are locals of a test; the
 * fixture therefore clears it before and after each test. The last test covers log lines and their
 * capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/Exception.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"

using namespace kit;

namespace {

struct Observer : NSObject {
    std::vector<std::string> seen;
    // The handler keeps a pointer to this observer, so the observer must outlive any delivery to
    // it.
    NSNotificationHandler handler() {
        return [this](const NSNotification& n) { seen.push_back(n.name()); };
    }
};

class CenterFixture : public ::testing::Test {
  protected:
    void SetUp() override { center().resetForTesting(); }
    void TearDown() override { center().resetForTesting(); }
    static NSNotificationCenter& center() { return NSNotificationCenter::defaultCenter(); }
};

TEST_F(CenterFixture, SenderFilterAndUnmergedRegistrations) {
    Observer any, filtered;
    NSObject sender, other;
    center().addObserver(&any, any.handler(), "N", nullptr);
    center().addObserver(&any, any.handler(), "N", nullptr);  // not merged: two deliveries
    center().addObserver(&filtered, filtered.handler(), "N", &sender);
    center().postNotificationName("N", &sender);
    center().postNotificationName("N", &other);
    center().postNotificationName("N", nullptr);
    center().postNotificationName("Unobserved", nullptr);
    // Three posts named N reach two registrations each, which makes six.
    EXPECT_EQ(any.seen.size(), 6u);
    // Only the post from &sender passes the filter; a post without a sender does not.
    EXPECT_EQ(filtered.seen.size(), 1u);
    EXPECT_EQ(center().registrationCount(&any), 2u);
}

TEST_F(CenterFixture, NotificationCarriesSenderAndUserInfo) {
    struct Seen : NSObject {
        const NSObject* object = nullptr;
        std::optional<NSDictionary> info;
    } seen;
    NSObject sender;
    center().addObserver(
        &seen,
        [&](const NSNotification& n) {
            seen.object = n.object();
            seen.info = n.userInfo();
        },
        "N", nullptr);
    center().postNotificationName("N", &sender, NSDictionary{{"k", PropertyList("v")}});
    EXPECT_EQ(seen.object, &sender);
    ASSERT_TRUE(seen.info);
    EXPECT_EQ(*seen.info->at("k").string(), "v");
}

TEST_F(CenterFixture, RemovalByNameAndSender) {
    Observer o;
    NSObject s1, s2;
    center().addObserver(&o, o.handler(), "A", &s1);
    center().addObserver(&o, o.handler(), "A", &s2);
    center().addObserver(&o, o.handler(), "B", nullptr);
    // Takes out the pair of A and s1 alone, leaving the A registration for s2.
    center().removeObserver(&o, "A", &s1);
    EXPECT_EQ(center().registrationCount(&o, "A"), 1u);
    center().removeObserver(&o, "A", nullptr);  // whatever the sender filter
    EXPECT_EQ(center().registrationCount(&o, "A"), 0u);
    EXPECT_EQ(center().registrationCount(&o, "B"), 1u);
    // Without a name, registrations under every name go, here the one left for B.
    center().removeObserver(&o);
    EXPECT_EQ(center().registrationCount(&o), 0u);
}

// Handlers that change the registrations while a post is delivering.
TEST_F(CenterFixture, RegistrationsChangedDuringAPost) {
    Observer first, second, added;
    std::vector<std::string> order;
    center().addObserver(
        &first,
        [&](const NSNotification&) {
            order.push_back("first");
            center().removeObserver(&second);  // removed later in the list: not called
            center().removeObserver(&first);   // its own registration, while it runs
            // Uses a captured reference after this handler's registration is gone, so the closure
            // has to live until the call returns.
            center().addObserver(&added, added.handler(), "N", nullptr);  // not in this post
        },
        "N", nullptr);
    center().addObserver(
        &second, [&](const NSNotification&) { order.push_back("second"); }, "N", nullptr);
    center().postNotificationName("N", nullptr);
    EXPECT_EQ(order, std::vector<std::string>{"first"});
    EXPECT_TRUE(added.seen.empty());
    // Only added is registered by now, so order keeps its single entry.
    center().postNotificationName("N", nullptr);
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(added.seen.size(), 1u);
}

TEST_F(CenterFixture, NestedPostsDeliverInsideTheOuterOne) {
    Observer o;
    std::vector<std::string> order;
    center().addObserver(
        &o,
        [&](const NSNotification&) {
            order.push_back("outer");
            // Runs the inner handler before it returns, which puts "inner" between the two outer
            // entries.
            center().postNotificationName("Inner", nullptr);
            order.push_back("outer done");
        },
        "Outer", nullptr);
    center().addObserver(
        &o,
        [&](const NSNotification&) {
            order.push_back("inner");
            center().removeObserver(&o);  // during a nested post: the outer post must survive
        },
        "Inner", nullptr);
    center().postNotificationName("Outer", nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"outer", "inner", "outer done"}));
    EXPECT_EQ(center().registrationCount(&o), 0u);
}

TEST_F(CenterFixture, AThrowingHandlerLeavesTheCentreUsable) {
    Observer o, removed;
    center().addObserver(
        &o,
        [&](const NSNotification&) {
            // The removal happens in a post that then ends by exception, so it must take effect
            // without the post finishing normally.
            center().removeObserver(&removed);
            throw Exception("Test", "boom");
        },
        "N", nullptr);
    center().addObserver(&removed, removed.handler(), "N", nullptr);
    EXPECT_THROW(center().postNotificationName("N", nullptr), Exception);
    EXPECT_EQ(center().registrationCount(&removed), 0u);
    // The throwing handler has to go first, or the next post would throw again.
    center().removeObserver(&o);
    center().addObserver(&o, o.handler(), "N", nullptr);
    center().postNotificationName("N", nullptr);
    EXPECT_EQ(o.seen.size(), 1u);
    EXPECT_TRUE(removed.seen.empty());
}

TEST(NSLog, OneLinePerCallAndCapture) {
    std::vector<std::string> lines;
    NSLogSetCaptureForTesting([&](const std::string& l) { lines.push_back(l); });
    NSLog("##### unexpected");
    NSLog("second");
    // An empty function ends the capture, which refers to the local vector, and sends lines to
    // stderr again.
    NSLogSetCaptureForTesting({});
    EXPECT_EQ(lines, (std::vector<std::string>{"##### unexpected", "second"}));
    ::testing::internal::CaptureStderr();
    NSLog("to stderr");
    // The newline belongs to the stderr output only; captured lines come without it.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "to stderr\n");
}

}  // namespace
