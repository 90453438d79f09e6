// The store judgements of the monkey player.
#include "main/monkey/monkey_checks.h"

#include <variant>

#include "app/saved_keys.h"

namespace glimmora {

namespace {

// Judges snapshots of the settings store and keeps no state between calls. One check looks at a
// single snapshot; the other two compare an earlier moment with a later one, so the caller must
// hold on to the earlier values.
constexpr int kMaxStars = 3;
constexpr int kHighestEnableLevel = 21;  // level 20 won opens the 21st, which has no button
constexpr int32_t kCoinsPerTreatment = 30;
constexpr int32_t kSkipPrice = 10;

// Null both for a missing key and for a value of another type; otherwise it points into `values`,
// so the map must outlive its use.
const int32_t* intOf(const StoreValues& values, const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<int32_t>(&it->second);
}

// "StarCount12" passes; "StarCount" alone and "StarCount1a" do not.
bool isStarKey(const std::string& key) {
    const std::string prefix = "StarCount";
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

}  // namespace

std::vector<std::string> storeProblems(const StoreValues& values) {
    std::vector<std::string> out;
    for (const auto& [key, value] : values) {
        const bool progress =
            isStarKey(key) || key == kEnableLevel.name || key == kCoinCollect.name;
        if (!progress) continue;
        const int32_t* v = std::get_if<int32_t>(&value);
        if (!v) {
            out.push_back("\"" + key + "\" is not a whole number");
            continue;
        }
        if (isStarKey(key) && (*v < 0 || *v > kMaxStars))
            out.push_back("\"" + key + "\" holds " + std::to_string(*v) + " stars");
        if (key == kEnableLevel.name && (*v < 1 || *v > kHighestEnableLevel))
            out.push_back("\"EnableLevel\" holds " + std::to_string(*v));
    }
    return out;
}

std::string coinChangeProblem(int32_t from, int32_t to) {
    // Widened first, as the difference of two int32_t values can overflow.
    const int64_t change = int64_t(to) - int64_t(from);
    if (change == 0 || change == -kSkipPrice) return {};
    // The sign test matters, since -30 % 30 is 0 too. A reward and a skip seen as one change (+30
    // - 10 = 20) is reported.
    if (change > 0 && change % kCoinsPerTreatment == 0) return {};
    return "\"CoinCollect\" went from " + std::to_string(from) + " to " + std::to_string(to) +
           ", neither a reward nor a skip";
}

std::string progressLossProblem(const StoreValues& before, const StoreValues& after) {
    const int32_t* was = intOf(before, kEnableLevel.name);
    const int32_t* is = intOf(after, kEnableLevel.name);
    // Without an earlier number there is nothing to lose.
    if (was && (!is || *is < *was))
        return "\"EnableLevel\" went down from " + std::to_string(*was) + " to " +
               (is ? std::to_string(*is) : std::string("nothing"));
    return {};
}

}  // namespace glimmora
