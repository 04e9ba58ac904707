/*
 * Follows the wallet's balance from loading through changes to scene reloads. A change is clamped
 * to the range 0 to INT_MAX, stored under "Coins" and raised through the static OnCoinsUpdated
 * event. Creation itself is silent and the opening balance is announced on a later frame, so a
 * test that wants to hear changes alone steps a frame before it subscribes.
 */
#include "tests/frontend/front_rig.h"

#include "content/wallet_root.h"
#include "frontend/cash_handler.h"

#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using engine::PlayerPrefs;
using engine::testing::World;
using namespace fronttest;

namespace {

CashHandler& BuildWallet(World& w) {
    engine::Object* root = nullptr;
    w.Build([&](engine::Scene& s) { root = &content::BuildWalletRoot(s); });
    return *root->GetComponent<CashHandler>();
}

// Records every OnCoinsUpdated raise.
struct Heard {
    std::vector<int> values;
    Heard() {
        // The listener keeps this, so a Heard must not be copied or moved once it is built.
        CashHandler::OnCoinsUpdated.addFn([this](int v) { values.push_back(v); });
    }
};

TEST(CashHandler, FreshInstallHolds500InMemoryAndAnnouncesItOnce) {
    World w;
    Heard heard;
    CashHandler& wallet = BuildWallet(w);
    EXPECT_EQ(wallet.Coins(), 500);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins")) << "creation writes nothing";
    EXPECT_TRUE(heard.values.empty());
    // Three frames but one value: the opening announcement is not repeated.
    w.StepFrames(3);
    EXPECT_EQ(heard.values, std::vector<int>{500});
}

TEST(CashHandler, LoadTable) {
    struct Case {
        int stored;
        int balance;
    };
    // A stored 0 stays 0 and is not taken for a fresh install with its 500; a negative value loads
    // as 0.
    for (const Case c : {Case{0, 0}, Case{12500, 12500}, Case{-40, 0}, Case{INT_MAX, INT_MAX}}) {
        World w;
        PlayerPrefs::SetInt("Coins", c.stored);
        EXPECT_EQ(BuildWallet(w).Coins(), c.balance) << c.stored;
    }
}

TEST(CashHandler, ChangesClampStoreAndAnnounce) {
    struct Step {
        const char* what;
        void (*apply)(CashHandler&);
        int expected;
    };
    // The steps share one wallet and run in order, each from the balance the last one left: 500 +
    // 250 = 750, + 500 = 1250, - 50 = 1200. Moving a step changes the expected values after it.
    const Step steps[] = {
        {"add 250", [](CashHandler& c) { c.AddCoins(250); }, 750},
        {"add 500", [](CashHandler& c) { c.Add500Coins(); }, 1250},
        {"remove 50", [](CashHandler& c) { c.RemoveCoins(50); }, 1200},
        {"remove more than the balance", [](CashHandler& c) { c.RemoveCoins(5000); }, 0},
        {"set negative", [](CashHandler& c) { c.Coins(-7); }, 0},
        {"set near the top", [](CashHandler& c) { c.Coins(INT_MAX - 10); }, INT_MAX - 10},
        {"add past the top saturates", [](CashHandler& c) { c.AddCoins(1000); }, INT_MAX},
        {"add the most again", [](CashHandler& c) { c.AddCoins(INT_MAX); }, INT_MAX},
        {"remove the least int", [](CashHandler& c) {
             // Removing INT_MIN means adding 2147483648, which does not fit in an int, so the
             // wallet has to saturate rather than negate the amount.
             c.Coins(10);
             c.RemoveCoins(INT_MIN);
         }, INT_MAX},
        {"add the least int", [](CashHandler& c) { c.AddCoins(INT_MIN); }, 0},
    };
    World w;
    CashHandler& wallet = BuildWallet(w);
    // Lets the opening announcement pass before Heard subscribes.
    w.StepFrames(1);
    Heard heard;
    for (const auto& s : steps) {
        heard.values.clear();
        s.apply(wallet);
        SCOPED_TRACE(s.what);
        EXPECT_EQ(wallet.Coins(), s.expected);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), s.expected);
        // Just the last value is compared, because a step may make two changes and so raise more
        // than once.
        ASSERT_FALSE(heard.values.empty());
        EXPECT_EQ(heard.values.back(), s.expected);
    }
}

TEST(CashHandler, BindableByName) {
    World w;
    CashHandler& wallet = BuildWallet(w);
    wallet.CallMethod("AddCoins", 30);
    wallet.CallMethod("RemoveCoins", 10);
    wallet.CallMethod("Add500Coins");
    // 500 + 30 - 10 + 500.
    EXPECT_EQ(wallet.Coins(), 1020);
}

TEST(CashHandler, SurvivesSceneLoadsAndALaterCopyRaisesNothing) {
    World w;
    w.engine().AddScene(0, "Splash", [](engine::Scene& s) { content::BuildWalletRoot(s); });
    RegisterEmptyScene(w, 1, "MainMenu");
    w.engine().LoadNow(0);
    w.StepFrames(1);
    engine::Ref<CashHandler> first = CashHandler::Instance;
    ASSERT_TRUE(first);
    first->AddCoins(100);
    w.engine().LoadNow(1);
    EXPECT_TRUE(first) << "kept across the load";

    Heard heard;
    w.engine().LoadNow(0);  // scene 0 again builds a copy
    w.StepFrames(2);
    EXPECT_TRUE(CashHandler::Instance == first);
    EXPECT_TRUE(heard.values.empty()) << "the copy announces nothing on its first frame";
    // The copy has removed itself within the two frames, and the wallet that remains still holds
    // 500 + 100.
    EXPECT_EQ(engine::FindObjectsOfType<CashHandler>(true).size(), 1u);
    EXPECT_EQ(first->Coins(), 600);
}

}  // namespace
