// CashText: a coin label that follows the wallet. Each enabling schedules "UpdateText" by name
// 0.75 s later, which subscribes to CashHandler::OnCoinsUpdated (at most once per enabling) and
// shows the balance as "{0}$". Disabling cancels a pending start and unsubscribes.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/text.h"

class CashText : public engine::Behaviour {
public:
    engine::Ref<engine::Text> txt;  // scene; its own label when unset

    static void Methods(engine::MethodTable& m);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UpdateText();
    void UpdateText(int newAmount);
    void Unsubscribe();

    bool subscribed_ = false;
};
