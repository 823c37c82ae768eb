/*
 * Pins down how an observable value treats a write: an equal value is dropped silently, while a
 * changed one runs OnChangeBefore on the old value, stores, then runs OnChange on the new one.
 * Watched logs the property's text from inside both callbacks, so the tests can compare order and
 * value together. Other tests cover replacing handlers in the middle of a write, writing from a
 * handler, clearing without callbacks and the text form of each kind of value.
 */
#include "core/BindableProperty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what each callback saw of the property, in call order.
template <class T>
struct Watched {
    BindableProperty<T> prop;
    std::vector<std::string> seen;

    // Both callbacks capture this, so a Watched has to stay where it was built; a copy's callbacks
    // would go on reading the first object.
    explicit Watched(T v) : prop(v) {
        prop.OnChangeBefore = [this] { seen.push_back("before " + prop.ToString()); };
        prop.OnChange = [this] { seen.push_back("after " + prop.ToString()); };
    }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(BindableProperty, WriteRunsCallbacksOnlyOnChange) {
    struct Case {
        float held, written;
        bool changes;
    };
    // Two NaNs count as equal here although == says otherwise, so storing NaN again is silent. 0
    // and -0 compare equal, so that write is no change either. A change yields two entries, one
    // before and one after.
    const Case cases[] = {
        {1.0f, 1.0f, false}, {1.0f, 2.0f, true}, {kNaN, kNaN, false},
        {kNaN, 1.0f, true},  {1.0f, kNaN, true}, {0.0f, -0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " <- " + std::to_string(c.written));
        Watched<float> w(c.held);
        w.prop.SetValue(c.written);
        EXPECT_EQ(w.seen.size(), c.changes ? 2u : 0u);
    }
}

TEST(BindableProperty, BeforeSeesOldValueAndAfterSeesNewOnce) {
    Watched<int> w(3);
    w.prop.SetValue(4);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"before 3", "after 4"}));

    Watched<std::string> s("idle");
    // Writing the held text leaves no entry, so the first one seen belongs to the write of
    // "chase".
    s.prop.SetValue("idle");
    s.prop.SetValue("chase");
    EXPECT_EQ(s.seen, (std::vector<std::string>{"before idle", "after chase"}));
}

TEST(BindableProperty, AppendedHandlersRunInOrderAndAssignmentReplaces) {
    BindableProperty<int> p(0);
    std::string order;
    // += adds to the end of the handler list, while = drops the whole list first: after the
    // assignment below only 'c' is added, turning "ab" into "abc".
    p.OnChange += [&] { order += 'a'; };
    p.OnChange += [&] { order += 'b'; };
    p.SetValue(1);
    EXPECT_EQ(order, "ab");

    p.OnChange = [&] { order += 'c'; };
    p.SetValue(2);
    EXPECT_EQ(order, "abc");

    // Assigning nullptr empties the list. The handler then tests as false, and a write stores
    // without calling anything.
    p.OnChange = nullptr;
    EXPECT_FALSE(p.OnChange);
    p.SetValue(3);
    EXPECT_EQ(order, "abc");
}

TEST(BindableProperty, HandlersTakenAtTheStoreRunEvenIfReplacedMeanwhile) {
    BindableProperty<int> p(0);
    std::string order;
    // Replaced by OnChangeBefore: taken after it, so the replacement runs.
    p.OnChange = [&] { order += 'x'; };
    p.OnChangeBefore = [&] { p.OnChange = [&] { order += 'y'; }; };
    p.SetValue(1);
    EXPECT_EQ(order, "y");

    // Replaced by a running handler: the rest of the taken list still runs, the new one next time.
    order.clear();
    // Must be cleared, or it would put the 'y' handler back before each of the next writes.
    p.OnChangeBefore = nullptr;
    p.OnChange = [&] {
        order += '1';
        // This assignment drops '1' and '2' from the property while the list already taken runs
        // on. The write of 2 therefore still adds "12", and the write of 3 finds only 'n'.
        p.OnChange = [&] { order += 'n'; };
    };
    p.OnChange += [&] { order += '2'; };
    p.SetValue(2);
    EXPECT_EQ(order, "12");
    p.SetValue(3);
    EXPECT_EQ(order, "12n");
}

TEST(BindableProperty, NestedWriteFromCallbackTakesTheSameSteps) {
    Watched<int> w(7);
    // Appended after the recording handler, so "after 15" is noted before the nested write starts.
    // That write sees 15 as the old value and stores 10, which is no longer above 10, so the
    // nesting ends there.
    w.prop.OnChange += [&] {
        if (w.prop.Value() > 10) w.prop.SetValue(10);
    };
    w.prop.SetValue(15);
    EXPECT_EQ(w.prop.Value(), 10);
    EXPECT_EQ(w.seen, (std::vector<std::string>{"before 7", "after 15", "before 15", "after 10"}));
}

TEST(BindableProperty, ClearEmptiesWithoutCallbacks) {
    Watched<int> w(7);
    // Clear puts the type's empty value in without telling anyone. Writing 0 afterwards is no
    // change, and only the write of 1 produces the two entries.
    w.prop.Clear();
    EXPECT_EQ(w.prop.Value(), 0);
    w.prop.SetValue(0);
    EXPECT_TRUE(w.seen.empty());
    w.prop.SetValue(1);
    EXPECT_EQ(w.seen.size(), 2u);

    int target = 0;
    Watched<int*> ptr(&target);
    ptr.prop.Clear();
    EXPECT_EQ(ptr.prop.Value(), nullptr);
    EXPECT_TRUE(ptr.seen.empty());
}

// Gives ToString a pointee with a name() to show; a null pointer gives "null" instead.
struct Named {
    std::string n;
    const std::string& name() const { return n; }
};
enum class Weapon { Hand, Hammer };

TEST(BindableProperty, ToStringAndConversion) {
    Named snake{"Snake_2"};
    struct Case {
        std::string got, want;
    };
    // Floats come out in short form, 20 without a decimal point and 0.1 without its rounding tail,
    // and an enum shows its number, so Hammer gives 1.
    const Case cases[] = {
        {BindableProperty<int>(-10).ToString(), "-10"},
        {BindableProperty<Named*>().ToString(), "null"},
        {BindableProperty<Named*>(&snake).ToString(), "Snake_2"},
        {BindableProperty<std::shared_ptr<Named>>().ToString(), "null"},
        {BindableProperty<float>(0.5f).ToString(), "0.5"},
        {BindableProperty<float>(20.0f).ToString(), "20"},
        {BindableProperty<float>(0.1f).ToString(), "0.1"},
        {BindableProperty<float>(kNaN).ToString(), "NaN"},
        {BindableProperty<bool>(true).ToString(), "True"},
        {BindableProperty<std::string>("abc").ToString(), "abc"},
        {BindableProperty<Weapon>(Weapon::Hammer).ToString(), "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);

    BindableProperty<int> level(4);
    // The conversion to the held type is implicit, so a property can be read like a plain value.
    int asInt = level;
    EXPECT_EQ(asInt + 1, 5);
}

}  // namespace
