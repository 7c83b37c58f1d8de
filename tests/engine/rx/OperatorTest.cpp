/*
 * Drives operator chains by pushing values by hand into a Subject or a ReactiveProperty, then
 * compares the notices that come out, in order. Recorder turns values, errors and completion into
 * one list of strings, so a single comparison covers content, order and ending. Single-source
 * operators run from a table of PushCase rows, while the two-source operators and the property
 * case have tests of their own. Several tests also check observer counts, because a finished chain
 * has to drop its subscription at the source.
 */
#include <string>
#include <vector>

#include "tests/engine/rx/RxFixture.h"

namespace engine {
namespace {

using OperatorTest = RxFixture;

// Records what reaches a subscriber, ends included.
struct Recorder {
    std::vector<std::string> notices;
    template <class T>
    Disposable Attach(const Observable<T>& stream) {
        // The handlers capture this, so the Recorder must stay at its address for as long as the
        // subscription can deliver.
        return stream.Subscribe([this](const T& v) { notices.push_back(std::to_string(v)); },
                                [this](std::exception_ptr e) {
                                    try {
                                        // An exception_ptr can't be read directly, so it is
                                        // rethrown to reach its message. An exception not derived
                                        // from std::exception would leave this handler.
                                        std::rethrow_exception(e);
                                    } catch (const std::exception& ex) {
                                        notices.push_back(std::string("error:") + ex.what());
                                    }
                                },
                                [this] { notices.push_back("done"); });
    }
};

struct PushCase {
    const char* name;
    // The operator is wrapped in a function because the chain can be built only once the row's own
    // source exists.
    std::function<Observable<int>(Observable<int>)> apply;
    std::vector<int> pushed;
    bool complete;
    std::vector<std::string> expected;
};

TEST_F(OperatorTest, ValueOperators) {
    const std::vector<PushCase> cases = {
        {"where",
         [](auto s) { return s.Where([](int v) { return v % 2 == 0; }); },
         {1, 2, 3, 4},
         false,
         {"2", "4"}},
        {"select",
         [](auto s) { return s.Select([](int v) { return v * 10; }); },
         {1, 2},
         true,
         {"10", "20", "done"}},
        {"take", [](auto s) { return s.Take(2); }, {1, 2, 3}, false, {"1", "2", "done"}},
        {"take zero", [](auto s) { return s.Take(0); }, {1}, false, {"done"}},
        {"skip", [](auto s) { return s.Skip(2); }, {1, 2, 3}, false, {"3"}},
        {"take while",
         [](auto s) { return s.TakeWhile([](int v) { return v < 3; }); },
         {1, 2, 3, 1},
         false,
         {"1", "2", "done"}},
        {"first", [](auto s) { return s.First(); }, {7, 8}, false, {"7", "done"}},
        {"first of empty",
         [](auto s) { return s.First(); },
         {},
         true,
         {"error:The stream completed without a value."}},
        {"distinct",
         [](auto s) { return s.DistinctUntilChanged(); },
         {1, 1, 2, 2, 1, 3, 3},
         false,
         {"1", "2", "1", "3"}},
        {"throwing selector",
         [](auto s) {
             // A throw inside the selector becomes an error notice and ends the chain, so 3 is
             // pushed but not reported.
             return s.Select([](int v) -> int {
                 if (v == 2)
                     throw std::runtime_error("no 2");
                 return v;
             });
         },
         {1, 2, 3},
         false,
         {"1", "error:no 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Subject<int> source;
        Recorder rec;
        rec.Attach(c.apply(source.AsObservable()));
        for (int v : c.pushed) {
            source.OnNext(v);
        }
        if (c.complete) {
            source.OnCompleted();
        }
        EXPECT_EQ(rec.notices, c.expected);
        // Whether a row finishes its chain is read from its last expected notice. Rows such as
        // "where", which end on a plain value, are still subscribed here and skip the check.
        if (!c.expected.empty() &&
            (c.expected.back() == "done" || c.expected.back().starts_with("error"))) {
            EXPECT_EQ(source.ObserverCount(), 0u) << "a finished chain must leave its source";
        }
    }
}

TEST_F(OperatorTest, TakeUntilEndsAtTheTriggerAndLeavesBothSources) {
    Subject<int> source;
    Subject<Unit> destroyed;
    Recorder rec;
    rec.Attach(source.AsObservable().TakeUntil(destroyed.AsObservable()));
    source.OnNext(1);
    destroyed.OnNext();
    source.OnNext(2);
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"1", "done"}));
    EXPECT_FALSE(source.HasObservers());
    EXPECT_FALSE(destroyed.HasObservers());
}

TEST_F(OperatorTest, MergeInterleavesAndCompletesWhenBothDo) {
    Subject<int> ok;
    Subject<int> back;
    Recorder rec;
    rec.Attach(ok.AsObservable().Merge(back.AsObservable()));
    ok.OnNext(1);
    back.OnNext(2);
    // One finished side doesn't end the merge: 3 from the other side still arrives, and "done"
    // waits for the second completion.
    ok.OnCompleted();
    back.OnNext(3);
    back.OnCompleted();
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"1", "2", "3", "done"}));
}

TEST_F(OperatorTest, TakeOnAPropertyEndsDuringSubscribe) {
    ReactiveProperty<int> rank(16);
    Recorder rec;
    // The property delivers 16 during Subscribe, so First completes before Subscribe has returned.
    // The subscription must still be released, and the later 3 must go unheard.
    rec.Attach(rank.AsObservable().First());
    rank.SetValue(3);
    EXPECT_EQ(rec.notices, (std::vector<std::string>{"16", "done"}));
    EXPECT_EQ(rank.ObserverCount(), 0u);
}

}  // namespace
}  // namespace engine
