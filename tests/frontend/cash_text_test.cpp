/*
 * Checks the labels that show the wallet balance. Some time after being enabled, a CashText writes
 * the balance with a trailing $ and subscribes to CashHandler::OnCoinsUpdated; disabling it gives
 * the subscription up. The tests watch the label texts and the listener count together, since a
 * lost or doubled subscription may not show in the text alone.
 */
#include "tests/frontend/front_rig.h"

#include "content/ui_helpers.h"
#include "content/wallet_root.h"
#include "frontend/cash_handler.h"
#include "frontend/cash_text.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using engine::testing::World;
using namespace fronttest;

namespace {

// Refs rather than references, so the struct can still be held after the panel is destroyed.
struct Labels {
    engine::Ref<engine::Object> panel;
    engine::Ref<CashText> a, b;
    engine::Ref<engine::Text> aText, bText;
};

// Two labels in one panel: one on its own text, one pointed at a text elsewhere.
Labels BuildLabels(World& w, bool wallet = true) {
    Labels l;
    w.Build([&](engine::Scene& s) {
        if (wallet) content::BuildWalletRoot(s);
        engine::Object& canvas = content::MakeCanvas(s, "Canvas");
        engine::Object& panel = content::MakePanel(canvas.transform(), "Panel");
        l.panel = panel;
        engine::Text& own = content::MakeText(panel.transform(), "CashText", "-");
        l.a = own.object().AddComponent<CashText>();
        l.aText = own;
        engine::Text& other = content::MakeText(panel.transform(), "coinsLabel", "-");
        auto& b = content::MakeImage(panel.transform(), "CashTextB").object().AddComponent<CashText>();
        b.txt = other;
        l.b = b;
        l.bText = other;
    });
    return l;
}

// Counts every listener of the static event, so a test that adds its own has to allow for it.
int Subscribers() { return CashHandler::OnCoinsUpdated.listenerCount(); }

TEST(CashText, ShowsTheBalanceAfterItsDelayedStartAndFollowsTheWallet) {
    World w;
    Labels l = BuildLabels(w);
    // The start falls between 0.7 s and 0.8 s: placeholder and no listener at this point, balance
    // and two listeners a tenth of a second later.
    w.StepSeconds(0.7f);
    EXPECT_EQ(l.aText->text(), "-");
    EXPECT_EQ(Subscribers(), 0);
    w.StepSeconds(0.1f);
    EXPECT_EQ(l.aText->text(), "500$");
    EXPECT_EQ(l.bText->text(), "500$");
    EXPECT_EQ(Subscribers(), 2);
    // No frame is stepped after this: the event writes the labels before AddCoins returns.
    CashHandler::Instance->AddCoins(12000);
    EXPECT_EQ(l.aText->text(), "12500$");
    EXPECT_EQ(l.bText->text(), "12500$");
}

TEST(CashText, DisabledBeforeItsStartNeverSubscribes) {
    World w;
    Labels l = BuildLabels(w);
    w.StepSeconds(0.5f);
    l.a->SetEnabled(false);
    l.panel->SetActive(false);  // b is disabled with its object
    // Well past the delay, so a pending start that had outlived either way of disabling would have
    // subscribed by now.
    w.StepSeconds(2.0f);
    EXPECT_EQ(Subscribers(), 0);
    CashHandler::Instance->AddCoins(1);
    EXPECT_EQ(l.aText->text(), "-");
    EXPECT_EQ(l.bText->text(), "-");
}

TEST(CashText, OneSubscriptionPerEnablingGivenUpOnDisable) {
    World w;
    Labels l = BuildLabels(w);
    w.StepSeconds(1.0f);
    ASSERT_EQ(Subscribers(), 2);
    // A second listener here would survive the single removal on disable and keep the label
    // subscribed.
    l.a->CallMethod("UpdateText");  // a second start in the same enabling
    EXPECT_EQ(Subscribers(), 2);
    for (int i = 0; i < 3; ++i) {
        l.a->SetEnabled(false);
        EXPECT_EQ(Subscribers(), 1);
        l.a->SetEnabled(true);
        // Enabling starts the delay afresh, and a second covers it. Over three rounds a listener
        // leaked or lost per round would shift the count.
        w.StepSeconds(1.0f);
        EXPECT_EQ(Subscribers(), 2);
    }
    engine::Destroy(l.panel);
    w.StepFrames(1);
    EXPECT_EQ(Subscribers(), 0);
    CashHandler::Instance->AddCoins(5);  // nobody left to write to
}

TEST(CashText, NoWalletShowsNothingNewAndDoesNotSubscribe) {
    World w;
    Labels l = BuildLabels(w, /*wallet=*/false);
    w.StepSeconds(2.0f);
    EXPECT_EQ(l.aText->text(), "-");
    EXPECT_EQ(Subscribers(), 0);
}

}  // namespace
