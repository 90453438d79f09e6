// What the saved progress must look like whatever was played: the judgements the monkey
// player makes of the settings store during and after a run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace glimmora {

using StoreValues = std::map<std::string, eng::SettingsStore::Value>;

// Stars of every level ("StarCount%d") 0 to 3, "EnableLevel" 1 to 21 once written, every
// progress key a whole number. One line per fault; empty when the store is sound.
std::vector<std::string> storeProblems(const StoreValues& values);

// Why a change of "CoinCollect" from `from` to `to` is not one the game makes (a reward
// collected adds 30 per treatment, a skip takes 10); empty when it is.
std::string coinChangeProblem(int32_t from, int32_t to);

// Why going from the progress in `before` to that in `after` loses some ("EnableLevel" never
// goes down); empty when nothing is lost.
std::string progressLossProblem(const StoreValues& before, const StoreValues& after);

}  // namespace glimmora
