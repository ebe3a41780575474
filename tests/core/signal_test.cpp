// Signals: order, auto-disconnect, survival of frees during emission, guards.
#include "platform/core/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/node.h"

namespace {

// Connects slots to Signals and emits them, with receivers derived from Node, whose destruction
// drops the slots bound to them, and with plain lambdas bound to nobody. The slots write to logs
// and counters owned by the test, so the order and number of runs can be read back once emit
// returns. Receiver logs id * 100 + v, so a single number tells who ran and with what value.
struct Receiver : Node {
    std::vector<int>* log = nullptr;
    int id = 0;
    void on_value(int v) { log->push_back(id * 100 + v); }
};

struct SelfFreeing : Node {
    // Points at the unique_ptr that owns this very object, so on_fire can delete it from inside
    // its own slot. No member may be touched after the reset.
    std::unique_ptr<SelfFreeing>* holder = nullptr;
    int calls = 0;
    void on_fire() {
        ++calls;
        holder->reset();  // destroys this receiver mid-emission
    }
};

// The method has the right signature, so a refusal stems from the type and not from a mismatched
// slot.
struct Untracked {
    void on_value(int) {}
};

// Whether `connect(receiver, method)` compiles for that receiver.
template <typename T>
concept ConnectableReceiver = requires(Signal<int> s, T* obj) {
    s.connect(obj, &T::on_value);
};
template <typename T>
concept UniquelyConnectableReceiver = requires(Signal<int> s, T* obj) {
    s.connect_unique(obj, &T::on_value);
};

}  // namespace

TEST(Signal, OnlyTrackableReceiversCompile) {
    // A receiver that is not trackable would leave a slot calling it after it is gone.
    static_assert(ConnectableReceiver<Receiver>);
    static_assert(UniquelyConnectableReceiver<Receiver>);
    static_assert(!ConnectableReceiver<Untracked>);
    static_assert(!UniquelyConnectableReceiver<Untracked>);
}

TEST(Signal, SlotsRunInConnectionOrder) {
    Signal<int> sig;
    std::vector<int> log;
    Receiver a, b;
    a.log = b.log = &log;
    a.id = 1;
    b.id = 2;
    // b goes first although a has the lower id, so emit(7) logs 2 * 100 + 7, the lambda's bare 7,
    // then 1 * 100 + 7.
    sig.connect(&b, &Receiver::on_value);
    sig.connect([&](int v) { log.push_back(v); });
    sig.connect(&a, &Receiver::on_value);
    sig.emit(7);
    EXPECT_EQ(log, (std::vector<int>{207, 7, 107}));
}

TEST(Signal, SlotBoundToNodeDropsWhenNodeIsFreed) {
    Signal<int> sig;
    std::vector<int> log;
    auto r = std::make_unique<Receiver>();
    r->log = &log;
    r->id = 1;
    sig.connect(r.get(), &Receiver::on_value);
    int lambda_calls = 0;
    // Here r is just the lambda's lifetime anchor: freeing it must drop this slot too, though the
    // lambda does not use r.
    sig.connect(r.get(), [&](int) { ++lambda_calls; });
    sig.emit(1);
    r.reset();
    EXPECT_EQ(sig.slot_count(), 0u);
    sig.emit(2);
    EXPECT_EQ(log, (std::vector<int>{101}));
    EXPECT_EQ(lambda_calls, 1);
}

TEST(Signal, EmitSurvivesReceiverFreeingItself) {
    Signal<> sig;
    auto holder = std::make_unique<SelfFreeing>();
    holder->holder = &holder;
    int after = 0;
    sig.connect(holder.get(), &SelfFreeing::on_fire);
    sig.connect([&] { ++after; });
    sig.emit();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(after, 1);  // later slots still run
    sig.emit();
    EXPECT_EQ(after, 2);
}

TEST(Signal, EmitSurvivesSenderBeingDestroyed) {
    struct Sender : Node {
        Signal<> fired;
    };
    auto sender = std::make_unique<Sender>();
    int calls = 0;
    sender->fired.connect([&] {
        ++calls;
        // Destroys the Signal whose emit is still on the stack. Whether the second slot then runs
        // is left open, hence the lower bound below.
        sender.reset();
    });
    sender->fired.connect([&] { ++calls; });
    sender->fired.emit();
    EXPECT_EQ(sender, nullptr);
    EXPECT_GE(calls, 1);
}

TEST(Signal, ConnectUniqueAndOneshot) {
    Signal<int> sig;
    std::vector<int> log;
    Receiver r;
    r.log = &log;
    r.id = 1;
    sig.connect_unique(&r, &Receiver::on_value);
    // A second slot here would log 101 twice on emit(1).
    sig.connect_unique(&r, &Receiver::on_value);
    EXPECT_TRUE(sig.is_connected(&r, &Receiver::on_value));
    int once = 0;
    sig.connect_oneshot([&](int) { ++once; });
    sig.emit(1);
    sig.emit(2);
    EXPECT_EQ(log, (std::vector<int>{101, 102}));
    EXPECT_EQ(once, 1);
}
