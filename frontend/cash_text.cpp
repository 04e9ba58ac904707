/*
 * Shows the wallet balance in a label and keeps it current through the wallet's event. Enabling
 * starts a delayed first update that subscribes and draws; later changes arrive through the
 * overload taking an amount.
 */
#include "frontend/cash_text.h"

#include "frontend/cash_handler.h"

#include "engine/text/composite_format.h"

void CashText::Methods(engine::MethodTable& m) {
    // The cast picks the overload without arguments, the one the delayed call by name needs.
    m.add("UpdateText", static_cast<void (CashText::*)()>(&CashText::UpdateText));
}

void CashText::OnEnable() {
    if (!txt) txt = GetComponent<engine::Text>();
    Invoke("UpdateText", 0.75f);
}

void CashText::OnDisable() {
    // A label disabled before its delayed start never subscribes.
    CancelInvoke("UpdateText");
    Unsubscribe();
}

void CashText::OnDestroy() { Unsubscribe(); }

void CashText::UpdateText() {
    CashHandler* wallet = CashHandler::Instance.get();
    // Without a wallet the label neither subscribes nor tries again until it is next enabled.
    if (!wallet) return;
    if (!subscribed_) {
        CashHandler::OnCoinsUpdated.add(this, static_cast<void (CashText::*)(int)>(&CashText::UpdateText));
        subscribed_ = true;
    }
    UpdateText(wallet->Coins());
}

void CashText::UpdateText(int newAmount) {
    // A balance of 500 is shown as "500$".
    if (txt) txt->SetText(engine::text::Format("{0}$", newAmount));
}

void CashText::Unsubscribe() {
    // Both OnDisable and OnDestroy come here; the flag makes the second call do nothing.
    if (!subscribed_) return;
    CashHandler::OnCoinsUpdated.remove(this, static_cast<void (CashText::*)(int)>(&CashText::UpdateText));
    subscribed_ = false;
}
