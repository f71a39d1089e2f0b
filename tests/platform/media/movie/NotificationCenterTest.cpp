/*
 * Checks when and to whom a notification centre delivers what is posted to it. Posting only queues
 * a report on the main queue, and draining that queue calls the observers. The tests place
 * registrations, removals and destructions before, between and during those two moments. A report
 * reaches an observer only if it was registered when the report was posted and is still
 * registered, with a live token, at its turn. Listeners write labelled lines into one shared log,
 * which makes order visible.
 */
#include "platform/media/movie/NotificationCenter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/MainQueue.h"

namespace {

using media::Notification;
using media::NotificationCenter;

// An observer that writes down what reaches it, tagged with its own label.
struct Listener {
    std::string label;
    std::vector<std::string>* log;
    std::shared_ptr<int> token = std::make_shared<int>(0);

    // The handler keeps a pointer to this listener, so a listener must stay at its address once it
    // watches. Its token expires with it, which is how the centre can tell that it is gone.
    void Watch(NotificationCenter& center, const std::string& name, const void* object) {
        center.AddObserver(this, token, name, object, [this](const Notification& n) {
            log->push_back(label + ":" + n.name);
        });
    }
};

// Only the addresses of these two are used, as distinct sender identities. Their values do not
// matter.
int senderA = 0;
int senderB = 0;

class NotificationCenterTest : public ::testing::Test {
protected:
    // Each test has its own centre, but the main queue is shared by all of them, so it is emptied
    // on both sides of a test.
    void SetUp() override { mainQueueDrain(); }
    void TearDown() override { mainQueueDrain(); }

    NotificationCenter center;
    std::vector<std::string> log;
};

TEST_F(NotificationCenterTest, DeliversOnlyWhenTheMainQueueIsDrained) {
    Listener one{"one", &log};
    one.Watch(center, "ping", &senderA);
    center.Post({"ping", &senderA, {}});
    EXPECT_TRUE(log.empty());
    mainQueueDrain();
    EXPECT_EQ(log, (std::vector<std::string>{"one:ping"}));
}

TEST_F(NotificationCenterTest, DeliversReportsInPostOrderAndObserversInRegistrationOrder) {
    Listener first{"first", &log};
    Listener second{"second", &log};
    // Registered in the opposite order to their declaration, so "second" must come first in the
    // log for "a".
    second.Watch(center, "a", &senderA);
    first.Watch(center, "a", &senderA);
    first.Watch(center, "b", &senderA);
    center.Post({"a", &senderA, {}});
    center.Post({"b", &senderA, {}});
    mainQueueDrain();
    EXPECT_EQ(log, (std::vector<std::string>{"second:a", "first:a", "first:b"}));
}

struct MatchCase {
    const char* what;
    std::string registeredName;
    const void* registeredObject;
    std::string postedName;
    const void* postedObject;
    bool delivered;
};

class NotificationMatchTest : public NotificationCenterTest,
                              public ::testing::WithParamInterface<MatchCase> {};

TEST_P(NotificationMatchTest, DeliversOnlyToMatchingRegistrations) {
    const MatchCase& c = GetParam();
    Listener listener{"l", &log};
    listener.Watch(center, c.registeredName, c.registeredObject);
    center.Post({c.postedName, c.postedObject, {}});
    mainQueueDrain();
    EXPECT_EQ(log.size(), c.delivered ? 1u : 0u) << c.what;
}

// A null registered object accepts reports from every sender, but the name still has to match, as
// the last two cases show.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationMatchTest,
    ::testing::Values(MatchCase{"same name and object", "n", &senderA, "n", &senderA, true},
                      MatchCase{"other object", "n", &senderA, "n", &senderB, false},
                      MatchCase{"other name", "n", &senderA, "m", &senderA, false},
                      MatchCase{"any object", "n", nullptr, "n", &senderB, true},
                      MatchCase{"any object, other name", "n", nullptr, "m", &senderB, false}),
    [](const auto& testInfo) {
        std::string name = testInfo.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST_F(NotificationCenterTest, RemovalAfterPostDropsTheReport) {
    Listener kept{"kept", &log};
    Listener removed{"removed", &log};
    kept.Watch(center, "n", &senderA);
    removed.Watch(center, "n", &senderA);
    center.Post({"n", &senderA, {}});
    // The report is already queued for both listeners. Delivery checks the registration again, so
    // only the one that remains is called.
    center.RemoveObserver(&removed, "n", &senderA);
    mainQueueDrain();
    EXPECT_EQ(log, (std::vector<std::string>{"kept:n"}));
}

TEST_F(NotificationCenterTest, RemovalMatchesNameAndObjectExactly) {
    Listener listener{"l", &log};
    listener.Watch(center, "n", &senderA);
    listener.Watch(center, "m", &senderA);
    center.RemoveObserver(&listener, "n", &senderB);  // not registered: no change
    center.RemoveObserver(&listener, "n", &senderA);
    EXPECT_EQ(center.ObserverCount(), 1);
    // Without a name and an object, removal takes every registration the listener has left, here
    // the one for "m".
    center.RemoveObserver(&listener);
    EXPECT_EQ(center.ObserverCount(), 0);
}

TEST_F(NotificationCenterTest, AnObserverWhoseTokenExpiredIsNeverCalled) {
    // Watching starts only after the listener has been moved to the heap, so the handler holds its
    // final address.
    auto gone = std::make_unique<Listener>(Listener{"gone", &log});
    gone->Watch(center, "n", &senderA);
    center.Post({"n", &senderA, {}});
    gone.reset();  // destroyed without removing itself
    mainQueueDrain();
    // The first report was queued while the listener lived and this one is posted after its death.
    // Neither may run the handler, whose pointer now dangles.
    center.Post({"n", &senderA, {}});
    mainQueueDrain();
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, AHandlerRemovingALaterObserverStopsItsDelivery) {
    Listener later{"later", &log};
    auto token = std::make_shared<int>(0);
    center.AddObserver(&token, token, "n", &senderA, [&](const Notification&) {
        log.push_back("remover:n");
        // This handler was registered first and runs first. The later observer is due for the same
        // report, so the centre has to check each registration just before calling it.
        center.RemoveObserver(&later);
    });
    later.Watch(center, "n", &senderA);
    center.Post({"n", &senderA, {}});
    mainQueueDrain();
    EXPECT_EQ(log, (std::vector<std::string>{"remover:n"}));
}

TEST_F(NotificationCenterTest, AReportPostedBeforeARegistrationDoesNotReachIt) {
    Listener late{"late", &log};
    // The set of receivers is fixed at the time of posting, so registering before the drain is too
    // late.
    center.Post({"n", &senderA, {}});
    late.Watch(center, "n", &senderA);
    mainQueueDrain();
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationCenterTest, ReportsOutliveTheirCentreHarmlessly) {
    Listener listener{"l", &log};
    {
        // The centre is destroyed at the end of this block with its delivery still queued. The
        // drain must run that task without touching the centre.
        NotificationCenter local;
        listener.Watch(local, "n", &senderA);
        local.Post({"n", &senderA, {}});
    }
    mainQueueDrain();
    EXPECT_TRUE(log.empty());
}

TEST(NotificationTest, IntValueReadsTheUserInformation) {
    Notification n{"n", nullptr, {{"reason", 2}}};
    EXPECT_EQ(n.IntValue("reason"), 2);
    EXPECT_EQ(n.IntValue("other"), std::nullopt);
}

}  // namespace
