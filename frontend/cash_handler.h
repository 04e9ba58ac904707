// CashHandler: the coin wallet. The first live instance survives scene loads and loads the
// balance once from "Coins" (default defaultCash); later copies destroy their own objects. Every
// change is clamped at 0, stored in "Coins" (no explicit save) and raised through the static
// OnCoinsUpdated (new balance), also once on the first frame. Named calls: "Add500Coins".
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/static_state.h"

class CashHandler : public engine::Behaviour {
public:
    static inline engine::Ref<CashHandler> Instance;
    int defaultCash = 500;  // the balance while "Coins" is absent
    static inline engine::Event<int> OnCoinsUpdated;

    // The `Coins` property: the balance; a set clamps at 0, stores and raises OnCoinsUpdated.
    int Coins() const { return _coins; }
    void Coins(int value);

    // Saturating at the int range, clamped at 0; there is no affordability test.
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    void Add500Coins();

    static void Methods(engine::MethodTable& m);

protected:
    void Awake() override;
    void Start() override;

private:
    int _coins = 0;
    bool duplicate_ = false;

    static inline engine::StaticReset staticReset_{[] { Instance = {}; }};
};
