/*
 * Subscribes to the four change streams of a ReactiveDictionary and logs them into one list, so
 * the order between streams is checked as well as their content.
 */
#include <string>
#include <vector>

#include "tests/engine/rx/RxFixture.h"

namespace engine {
namespace {

using ReactiveDictionaryTest = RxFixture;

TEST_F(ReactiveDictionaryTest, TellsAddRemoveReplaceAndCount) {
    ReactiveDictionary<std::string, float> factors;
    std::vector<std::string> heard;
    factors.ObserveAdd().Subscribe([&](const auto& e) {
        // Values are logged as whole tenths, so 0.5 reads as 5 and the text doesn't depend on
        // float formatting.
        heard.push_back("add " + e.key + "=" + std::to_string(static_cast<int>(e.value * 10)));
    });
    factors.ObserveRemove().Subscribe([&](const auto& e) { heard.push_back("remove " + e.key); });
    factors.ObserveReplace().Subscribe([&](const auto& e) {
        heard.push_back("replace " + e.key + " " +
                        std::to_string(static_cast<int>(e.oldValue * 10)) + "->" +
                        std::to_string(static_cast<int>(e.newValue * 10)));
    });
    factors.ObserveCountChanged().Subscribe(
        [&](int n) { heard.push_back("count " + std::to_string(n)); });

    factors.Set("Tired", 0.5f);
    // Writing an equal value to an existing key still gives a replace notice, but no count notice.
    factors.Set("Tired", 0.5f);
    factors.Add("Holding", 0.0f);
    // The refused Add leaves no trace in the log, and the stored entry stays.
    EXPECT_THROW(factors.Add("Holding", 1.0f), std::invalid_argument);
    EXPECT_TRUE(factors.Remove("Tired"));
    EXPECT_FALSE(factors.Remove("Tired"));
    // Clear reports only the new count. "Holding" goes without a remove notice of its own.
    factors.Clear();

    EXPECT_EQ(heard, (std::vector<std::string>{"add Tired=5", "count 1", "replace Tired 5->5",
                                               "add Holding=0", "count 2", "remove Tired",
                                               "count 1", "count 0"}));
    EXPECT_EQ(factors.Count(), 0u);
}

}  // namespace
}  // namespace engine
