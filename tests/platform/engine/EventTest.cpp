/*
 * Checks the engine's Event: the order of handlers, how Remove finds an entry, what changes made
 * during a raise do, and how dead targets are treated. Plain listeners write to the fixture's log
 * and engine behaviours to the shared journal, so a raise is judged by comparing the recorded
 * calls with an exact list. Handlers come in two forms, a target with a member function and a
 * lambda filed under a token, and both can be removed again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Event.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

using namespace engine;

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnA() { log->push_back(name + ".A"); }
    void OnB() { log->push_back(name + ".B"); }
    void OnValue(int v) { log->push_back(name + "=" + std::to_string(v)); }
};

class ListenerBehaviour : public ScriptBehaviour {
public:
    void OnFlag(bool flag) { Journal().push_back(name() + (flag ? ":on" : ":off")); }
};

class EventTest : public EngineTest {
protected:
    // Declared ahead of the listeners that point to it, so it is destroyed after them.
    std::vector<std::string> log;
    std::shared_ptr<Listener> x = std::make_shared<Listener>(Listener{"x", &log});
    std::shared_ptr<Listener> y = std::make_shared<Listener>(Listener{"y", &log});
};

TEST_F(EventTest, HandlersRunInOrderAddedAndDuplicatesRunTwice) {
    Event<> e;
    EXPECT_FALSE(e.HasHandlers());
    e.Add(x, &Listener::OnA);
    e.Add(y, &Listener::OnA);
    e.Add(x, &Listener::OnA);
    EXPECT_TRUE(e.HasHandlers());
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "y.A", "x.A"}));
}

struct RemovalCase {
    const char* name;
    std::function<void(Event<>&, const std::shared_ptr<Listener>&, const std::shared_ptr<Listener>&)> remove;
    std::vector<std::string> expected;
};

// EventTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class EventRemoval : public EventTest, public ::testing::WithParamInterface<RemovalCase> {};

// Starting list: x.A, y.A, x.B, x.A
TEST_P(EventRemoval, MatchesTargetAndMethod) {
    Event<> e;
    e.Add(x, &Listener::OnA);
    e.Add(y, &Listener::OnA);
    e.Add(x, &Listener::OnB);
    e.Add(x, &Listener::OnA);
    GetParam().remove(e, x, y);
    e.Raise();
    EXPECT_EQ(log, GetParam().expected);
}

// Remove takes out one entry, the last that matches both target and method: taking x.A from x.A,
// y.A, x.B, x.A leaves x.A, y.A, x.B, while dropping the first match would leave y.A, x.B, x.A.
// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, EventRemoval,
    ::testing::Values(
        RemovalCase{"LastMatchGoes", [](auto& e, auto& a, auto&) { e.Remove(a, &Listener::OnA); },
                    {"x.A", "y.A", "x.B"}},
        RemovalCase{"OtherMethodStays", [](auto& e, auto& a, auto&) { e.Remove(a, &Listener::OnB); },
                    {"x.A", "y.A", "x.A"}},
        RemovalCase{"OtherTargetStays", [](auto& e, auto&, auto& b) { e.Remove(b, &Listener::OnA); },
                    {"x.A", "x.B", "x.A"}},
        RemovalCase{"AbsentChangesNothing", [](auto& e, auto&, auto& b) { e.Remove(b, &Listener::OnB); },
                    {"x.A", "y.A", "x.B", "x.A"}},
        RemovalCase{"StrangerChangesNothing",
                    [](auto& e, auto&, auto&) {
                        std::vector<std::string> other;
                        // Same name and method but another object: targets are matched by
                        // identity, not by content.
                        e.Remove(std::make_shared<Listener>(Listener{"x", &other}), &Listener::OnA);
                    },
                    {"x.A", "y.A", "x.B", "x.A"}}),
    [](const ::testing::TestParamInfo<RemovalCase>& param) { return std::string(param.param.name); });

TEST_F(EventTest, RaiseIteratesOverASnapshot) {
    Event<int> e;
    auto token = MakeEventToken();
    e.Add(token, [&](int v) {
        log.push_back("remover=" + std::to_string(v));
        e.Remove(y, &Listener::OnValue);  // takes effect from the next raise
        e.Add(x, &Listener::OnValue);
    });
    e.Add(y, &Listener::OnValue);
    // Raise 1 walks the list as it stood, remover and y, so y still runs and the new x does not.
    // Raise 2 walks remover and x; x is added once more during it but runs once.
    e.Raise(1);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"remover=1", "y=1", "remover=2", "x=2"}));
}

TEST_F(EventTest, DeadTargetsAreSkipped) {
    Event<int> e;
    e.Add(x, &Listener::OnValue);
    e.Add(y, &Listener::OnValue);
    // Drops the last owner. Add did not make the event an owner too, so x is gone and the raise
    // passes over it.
    x.reset();
    e.Raise(5);
    EXPECT_EQ(log, (std::vector<std::string>{"y=5"}));
}

TEST_F(EventTest, DestroyedEngineObjectsAreSkipped) {
    Event<bool> e;
    auto first = GameObject::Create("first")->AddComponent<ListenerBehaviour>();
    auto second = GameObject::Create("second")->AddComponent<ListenerBehaviour>();
    e.Add(first, &ListenerBehaviour::OnFlag);
    e.Add(second, &ListenerBehaviour::OnFlag);
    e.Raise(true);
    Object::DestroyImmediate(first->gameObject());
    e.Raise(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first:on", "second:on", "second:off"}));
    e.Remove(second, &ListenerBehaviour::OnFlag);
    Journal().clear();
    e.Raise(true);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(EventTest, BaseClassMethodsMatchThroughAnyHandle) {
    struct Base : ScriptBehaviour {
        void OnPing() { Journal().push_back(name() + ".ping"); }
    };
    struct Derived : Base {};
    Event<> e;
    auto derived = GameObject::Create("d")->AddComponent<Derived>();
    e.Add(derived, &Base::OnPing);
    e.Add(Ref<Base>(derived), &Base::OnPing);
    // Both additions name the same object and method, whatever the type of the handle, so they
    // count as duplicates. This takes one out and leaves a single ping for the raise; the Remove
    // after it empties the list.
    e.Remove(Ref<ScriptBehaviour>(derived).As<Base>(), &Base::OnPing);
    e.Raise();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"d.ping"}));
    e.Remove(derived, &Base::OnPing);
    EXPECT_FALSE(e.HasHandlers());
}

TEST_F(EventTest, LambdasAreRemovedByTheirToken) {
    Event<> e;
    auto keep = MakeEventToken();
    auto drop = MakeEventToken();
    e.Add(keep, [&] { log.push_back("keep"); });
    e.Add(drop, [&] { log.push_back("drop"); });
    e.Remove(drop);
    e.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"keep"}));
}

TEST_F(EventTest, AHandlerExceptionLeavesRaise) {
    Event<> e;
    auto token = MakeEventToken();
    e.Add(token, [] { throw NullReferenceException(); });
    e.Add(x, &Listener::OnA);
    // Raise does not catch: the exception reaches the raiser, and the handler queued behind the
    // throwing one, x.A, does not run.
    EXPECT_THROW(e.Raise(), NullReferenceException);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace enginetest
