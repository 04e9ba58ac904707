/*
 * Holds the coin balance in memory, mirrors it to preferences and tells listeners about changes.
 * Adding and removing both go through the Coins setter, so the clamp, the store and the event stay
 * together.
 */
#include "frontend/cash_handler.h"

#include "frontend/coin_math.h"

#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"

#include <algorithm>

namespace {
constexpr const char* kCoinsKey = "Coins";
}

void CashHandler::Methods(engine::MethodTable& m) {
    m.add("AddCoins", &CashHandler::AddCoins);
    m.add("RemoveCoins", &CashHandler::RemoveCoins);
    m.add("Add500Coins", &CashHandler::Add500Coins);
}

void CashHandler::Awake() {
    if (Instance && Instance != this) {
        // Start reads this flag; without it, a copy whose Start still runs would send listeners
        // its own unloaded balance of 0.
        duplicate_ = true;
        engine::Destroy(object());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(object());
    // A tampered negative balance reads as 0; nothing is written until the first change.
    _coins = std::max(0, engine::PlayerPrefs::GetInt(kCoinsKey, defaultCash));
}

void CashHandler::Start() {
    if (duplicate_) return;
    if (OnCoinsUpdated.hasListeners()) OnCoinsUpdated.raise(_coins);
}

// The field and the stored value are updated before the event, so a listener that reads either
// sees the new balance.
void CashHandler::Coins(int value) {
    _coins = std::max(0, value);
    engine::PlayerPrefs::SetInt(kCoinsKey, _coins);
    OnCoinsUpdated.raise(_coins);
}

void CashHandler::AddCoins(int amount) { Coins(coins::Add(_coins, amount)); }

// Removing 500 from 300 gives -200, which the setter turns into 0. A negative amount adds coins.
void CashHandler::RemoveCoins(int amount) { Coins(coins::Sub(_coins, amount)); }

void CashHandler::Add500Coins() { AddCoins(500); }
