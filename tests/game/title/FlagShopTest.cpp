// The title's flag shop against the reference web service: the cells, the owned rule, the
// money, the attached mark, and buying through the purchase confirmation.
#include "TitleFixture.h"

#include "game/battle/character/Character2.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/battle/presenter/Battle2View.h"
#include "game/online/ApiPaths.h"
#include "tests/game/online/OnlineTestSupport.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <fstream>

namespace game::testing {
namespace {

// Drives the shop by button presses and checks the outcome in three places: the cells held by the
// presenter, the labels in the view, and the player as the service has it. A test writes the
// catalogue and any starting money before StartWeb, and opens the title after that, so the cells
// are built from the chosen list. View and presenter are asked for anew in each helper, because
// some tests open the title more than once. Replies from the service are awaited by stepping
// frames until a log line or a cell's state shows them.
class FlagShopTest : public TitleFixture {
protected:
    // The service's master list for this run: "id:price" pairs.
    void UseCatalogue(const std::vector<std::pair<int, int>>& flags) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [id, price] : flags) {
            // The picture changes at the same id as the owned rule: 199 gets flag_001, 200 gets
            // flag_201.
            const std::string picture = id < 200 ? "flag_001" : "flag_201";
            list.push_back({{"id", id},
                            {"nameJa", "はた" + std::to_string(id)},
                            {"nameEn", "Flag " + std::to_string(id)},
                            {"textureName", picture},
                            {"requiredMoney", price}});
        }
        // The path reaches the service through webConfig_, so this has to run before StartWeb.
        const auto file = folder_ / "flags.json";
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is handed on.
        std::ofstream(file) << list.dump();
        webConfig_.flagCataloguePath = file;
    }

    // Needs an open title, and is resolved on each call so that nothing is kept from a title
    // opened earlier in the test.
    ObjectReferences& Shop() { return *View()->flagsSelectionRefs; }
    ObjectReferences& Confirmation() { return *View()->flagConfirmationDialogRefs; }
    bool ConfirmationShown() { return Confirmation().GetGameObject().ActiveSelf(); }

    // Keeps the presenter's order, so comparing with a list checks the order of the cells as well
    // as their ids.
    std::vector<int> CellIds() {
        std::vector<int> ids;
        for (const auto& cell : Presenter().FlagItems()) {
            ids.push_back(cell->Flag().id);
        }
        return ids;
    }
    // Throws instead of returning null: a missing cell then fails the test with the id in the
    // message, and callers can use the reference without a check.
    FlagItemUIContent& Cell(int id) {
        for (const auto& cell : Presenter().FlagItems()) {
            if (cell->Flag().id == id) {
                return *cell;
            }
        }
        throw std::runtime_error("no cell for flag " + std::to_string(id));
    }
    // Asks the cells, not the player's data, so it also notices a purchase that was stored but
    // never reached the cells.
    std::vector<int> Owned() {
        std::vector<int> ids;
        for (const auto& cell : Presenter().FlagItems()) {
            if (cell->Acquired()) {
                ids.push_back(cell->Flag().id);
            }
        }
        return ids;
    }
    // Returns a list although one mark is the usual case, so that no mark or two marks at once
    // fail the comparison.
    std::vector<int> Marked() {
        std::vector<int> ids;
        for (const auto& cell : Presenter().FlagItems()) {
            if (cell->selectedImage->ActiveSelf()) {
                ids.push_back(cell->Flag().id);
            }
        }
        return ids;
    }
    std::string MoneyLabel() { return TitlePart<engine::Text>(Shop(), "Label player money").text; }

    // Presses, as a player would, once the buttons' 20 frames have passed.
    void Press(engine::Button& button) {
        // The wait comes before the click, so presses can follow one another directly: an earlier
        // press of the same button is 21 frames old by then.
        Frames(TitlePresenter::kButtonThrottleFrames + 1);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on to
        // its own checks.
        ASSERT_TRUE(button.Click());
    }
    void OpenShop() { Press(*View()->openFlagsButton); }
    void PressCell(int id) { Press(*Cell(id).contentButton); }
    // Takes the name of the button's object inside the confirmation, such as "Button Yes".
    void Answer(const char* button) { Press(TitlePart<engine::Button>(Confirmation(), button)); }

    // What the service itself has for this player now.
    static PlayerMeResponse ServicePlayer() {
        // Asks over the web and leaves the client's own player state aside, so a test can compare
        // what the two sides hold.
        return Await(
            ApiClient::I().Request<PlayerMeResponse>(RequestMethod::Get, ApiPaths::PlayersMe));
    }
    // Buys without the shop: the service records the purchase while the cells already on screen
    // stay as they were.
    static PlayerMeResponse BuyDirectly(int id) {
        return Await(ApiClient::I().Request<PlayerMeResponse>(
            RequestMethod::Post, ApiPaths::PlayersPurchaseFlag, {{"flagId", std::to_string(id)}}));
    }
    bool WaitForRequest(const engine::LogCapture& log, const std::string& what) {
        // Looks for the client's log line with method, path and status, such as "web: POST
        // /players/purchase_flag -> 200". The capture has to exist before the press that causes
        // the request.
        return StepUntil([&] { return log.Contains("web: " + what); });
    }
};

TEST_F(FlagShopTest, EveryFlagHasACellOwnedBelowId200OrByPurchaseWithTheMoneyInGroups) {
    // The ids sit on both sides of 200, and the prices show that price plays no part in ownership:
    // 199 costs 5000 and is owned, 200 costs 345 and is not.
    UseCatalogue({{1, 0}, {150, 0}, {199, 5000}, {200, 345}, {201, 300}});
    webConfig_.startingMoney = 12345;
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    EXPECT_EQ(Owned(), (std::vector<int>{1, 150, 199})) << "no flag bought yet";
    // Costs 345 of the 12345, which leaves the 12,000 that the label shows after the next opening.
    ASSERT_FALSE(BuyDirectly(200).IsError());

    // The next visit knows of the purchase.
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    EXPECT_EQ(CellIds(), (std::vector<int>{1, 150, 199, 200, 201}));
    EXPECT_EQ(Owned(), (std::vector<int>{1, 150, 199, 200}));
    EXPECT_FALSE(TitlePart<FlagItemUIContent>(Shop(), "FlagContent").GetGameObject().ActiveSelf())
        << "the template cell is hidden";
    for (const auto& cell : Presenter().FlagItems()) {
        EXPECT_EQ(cell->GetTransform().Parent(), &Shop().Take("LayoutGroup")->GetTransform());
    }
    EXPECT_EQ(MoneyLabel(), "12,000");
    // Set directly on the player's status, with no request and no reopening, so the label can
    // change only by following the value.
    GamePlayerStatus::PlayerStatus().Money.SetValue(1234567);
    EXPECT_EQ(MoneyLabel(), "1,234,567") << "the label follows the money";
    EXPECT_EQ(Marked(), (std::vector<int>{1})) << "a new player carries flag 1";

    // The list's height is fitted the first time the shop shows, one frame later.
    auto& content = TitlePart<engine::RectTransform>(Shop(), "Content");
    // Read before the shop is shown for the first time; afterwards the fitted height would already
    // be in place and the inequality below would prove nothing.
    const float before = content.sizeDelta.y;
    OpenShop();
    const float rows = TitlePart<engine::GridLayoutGroup>(Shop(), "LayoutGroup").PreferredHeight();
    Frames(2);
    // The content is as high as the grid's rows plus a fixed 60.
    EXPECT_EQ(content.sizeDelta.y, rows + 60.0f);
    EXPECT_NE(content.sizeDelta.y, before);
    Press(TitlePart<engine::Button>(Shop(), "Flags CloseButton"));
    EXPECT_FALSE(Shop().GetGameObject().ActiveSelf());
}

TEST_F(FlagShopTest, MoneyEqualToThePriceOpensTheConfirmationAndOneMoreCostsNothing) {
    // With 1200 in hand, 201 costs exactly that and 202 costs one more, so the two cells test both
    // sides of the comparison.
    UseCatalogue({{1, 0}, {201, 1200}, {202, 1201}});
    webConfig_.startingMoney = 1200;
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    OpenShop();
    engine::LogCapture log;
    PressCell(202);
    // Gives a dialog that opens late the time to appear before its absence is checked.
    Frames(3);
    EXPECT_FALSE(ConfirmationShown());
    PressCell(201);
    ASSERT_TRUE(ConfirmationShown());
    EXPECT_EQ(TitlePart<engine::Text>(Confirmation(), "Label money move").text,
              "1200  →  <color=red><b>0</b></color>");
    Answer("Button No");
    EXPECT_FALSE(ConfirmationShown());
    // A request sent by mistake would be logged within these frames; the capture has been running
    // since before the first cell was pressed.
    Frames(5);
    EXPECT_FALSE(log.Contains("purchase_flag")) << "only a yes buys";
    EXPECT_EQ(Owned(), (std::vector<int>{1}));
}

TEST_F(FlagShopTest, ABoughtFlagIsOwnedEveryCellIsRefilledAndTheMarkIsDrawnAgain) {
    // Prices are chosen around 1000: buying 201 leaves 700, which still pays for 202 at 500 but no
    // longer for 203 at 800.
    UseCatalogue({{1, 0}, {2, 0}, {201, 300}, {202, 500}, {203, 800}});
    webConfig_.startingMoney = 1000;
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    OpenShop();
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
    EXPECT_TRUE(Cell(203).purchaseActiveBg->ActiveSelf()) << "800 of 1000: affordable";

    engine::LogCapture log;
    PressCell(201);
    ASSERT_TRUE(ConfirmationShown());
    Answer("Button Yes");
    EXPECT_FALSE(ConfirmationShown());
    ASSERT_TRUE(WaitForRequest(log, "POST /players/purchase_flag -> 200"));
    // The reply is logged before the cells are known to be refilled, so the cell's state needs a
    // wait of its own.
    ASSERT_TRUE(StepUntil([&] { return Cell(201).Acquired(); }));
    EXPECT_EQ(Owned(), (std::vector<int>{1, 2, 201}));
    EXPECT_TRUE(Cell(201).nameLabel->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Cell(201).lockImage->ActiveSelf());
    EXPECT_EQ(MoneyLabel(), "700");
    EXPECT_TRUE(Cell(203).purchaseInactiveBg->ActiveSelf()) << "800 of 700: every cell refilled";
    EXPECT_EQ(Marked(), (std::vector<int>{1})) << "refilling hid the mark; it is drawn again";
    // Three flags are owned but one is stored: 1 and 2 count as owned by their ids, without a
    // purchase.
    EXPECT_EQ(PlayerDataStore::I().PlayerFlags.size(), 1u);

    // The same button now takes the other branch, because the refilled cell counts as acquired.
    PressCell(201);
    EXPECT_FALSE(ConfirmationShown()) << "an owned flag is attached, not bought";
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().AttachingFlag.Value(), 201);
    EXPECT_EQ(Marked(), (std::vector<int>{201}));

    // A purchase takes the player as the service has it, the attached flag included: a choice
    // not yet carried into a battle goes back to the service's.
    PressCell(202);
    Answer("Button Yes");
    ASSERT_TRUE(StepUntil([&] { return Cell(202).Acquired(); }));
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().AttachingFlag.Value(), 1);
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
}

TEST_F(FlagShopTest, AnAttachedFlagTheListLacksMarksTheFirstCellAndKeepsItsId) {
    // A new player carries flag 1; these lists have no flag 1 (the second has no flag at all).
    const std::vector<std::vector<std::pair<int, int>>> lists = {{{150, 0}, {201, 300}}, {}};
    for (const auto& list : lists) {
        // Each list needs a service and a title that have not seen the one before.
        Restart();
        UseCatalogue(list);
        StartWeb();
        ASSERT_TRUE(OpenTitleAndWaitForStartup());
        // The mark on the first cell is for display: the attached id stays 1 and is not replaced
        // by 150.
        EXPECT_EQ(GamePlayerStatus::PlayerStatus().AttachingFlag.Value(), 1);
        // With no cells there is nothing to mark, and startup still has to complete.
        EXPECT_EQ(Marked(), list.empty() ? std::vector<int>{} : std::vector<int>{150});
    }
    // With cells, a later choice moves the mark off the stand-in.
    Restart();
    UseCatalogue({{150, 0}, {151, 0}});
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    OpenShop();
    PressCell(151);
    EXPECT_EQ(Marked(), (std::vector<int>{151}));
}

TEST_F(FlagShopTest, ARefusedPurchaseEndsInTheNetworkErrorDialogAndChangesNoCell) {
    UseCatalogue({{1, 0}, {201, 300}, {202, 500}});
    webConfig_.startingMoney = 1000;
    StartWeb();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    // Bought elsewhere meanwhile: the service refuses to sell it twice.
    ASSERT_FALSE(BuyDirectly(201).IsError());
    OpenShop();
    engine::LogCapture log;
    PressCell(201);
    Answer("Button Yes");
    ASSERT_TRUE(WaitForRequest(log, "POST /players/purchase_flag -> 409"));
    ASSERT_TRUE(StepUntil([&] { return DialogShown(); }));
    EXPECT_EQ(DialogText("Label caption"), DialogTexts::NetworkErrorTitle());
    EXPECT_EQ(Owned(), (std::vector<int>{1}));
    EXPECT_TRUE(Cell(201).lockImage->ActiveSelf());
    // The direct purchase has already cost 300 at the service, but a refusal does not bring the
    // client's money up to date.
    EXPECT_EQ(MoneyLabel(), "1,000");
    EXPECT_TRUE(PlayerDataStore::I().PlayerFlags.empty());
    ClickDialogOk();
    // Confirming this error asks the application to quit.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

// A player's way through it, on the client's own screens and a real game server: a battle's
// score earns money, the money buys a flag, the flag is attached, and the next battle carries
// it, with the character and colour chosen on the title.
TEST_F(FlagShopTest, MoneyEarnedInABattleBuysAFlagThatTheNextBattleCarries) {
    UseCatalogue({{1, 0}, {201, 300}});
    webConfig_.startingMoney = 0;
    StartWeb();
    StartRealtime();
    ASSERT_TRUE(OpenTitleAndWaitForStartup());
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().Money.Value(), 0);
    // The choice made here is expected in both battles, so it also has to survive the return to
    // the title.
    ASSERT_TRUE(ClickArrow(false)) << "usagi in colour 3";

    engine::LogCapture log;
    // Generous: a battle's screenshot is slow to encode on a busy machine.
    const auto network = [&](const std::function<bool()>& done) {
        return StepUntil(done, 60s, 10ms);
    };
    // One round trip from title to battle and back. An ASSERT inside leaves the lambda only, so
    // the checks after the call still run.
    auto playBattle = [&](int score) {
        // Both battles wait for the same start and end lines; without clearing, the second would
        // be satisfied by those of the first.
        log.Clear();
        Press(*View()->startButton);
        ASSERT_TRUE(network([&] { return InScene("Battle2"); }));
        ASSERT_TRUE(network([&] { return log.Contains("web: POST /players/start -> 204"); }));
        Character2* own = IUnitRegistry::Find()->OwnChara();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own->GetGameObject().Name().find("Usagi"), std::string::npos);
        // The trailing 3 in the material's path is the colour chosen with the arrow.
        EXPECT_EQ(
            own->bodyRenderer->GetComponent<engine::Renderer>()->materials.at(0)->ResourcePath(),
            "Materials/Chara/Usagi_3");
        auto* battle = engine.FindFirstObjectOfType<Battle2View>();
        ASSERT_NE(battle, nullptr);
        // Stands in for playing: the score is written just before leaving.
        GamePlayerStatus::PlayerStatus().score = score;
        Press(*battle->exitButton);
        Press(TitlePart<engine::Button>(*battle->confirmExitRefs, "YesButton"));
        ASSERT_TRUE(network([&] { return log.Contains("web: POST /players/end -> 204"); }));
        // Being back in the scene is not enough, since the money and cells checked afterwards are
        // there once startup is done.
        ASSERT_TRUE(network([&] { return InScene("Start2") && StartupDone(); }));
    };
    playBattle(30000);
    // 30000 / 100 = 300, exactly the price of flag 201, so the purchase below leaves 0.
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().Money.Value(), 300) << "a hundredth of the score";
    EXPECT_EQ(MoneyLabel(), "300");

    OpenShop();
    PressCell(201);
    EXPECT_EQ(TitlePart<engine::Text>(Confirmation(), "Label money move").text,
              "300  →  <color=red><b>0</b></color>");
    Answer("Button Yes");
    ASSERT_TRUE(StepUntil([&] { return Cell(201).Acquired(); }));
    EXPECT_EQ(MoneyLabel(), "0");
    PressCell(201);
    EXPECT_EQ(Marked(), (std::vector<int>{201}));
    EXPECT_EQ(ServicePlayer().player->attachingFlagId, 1) << "the choice stays on the client";

    // A score of 0 earns nothing; this battle is played for the flag that its start request
    // carries.
    playBattle(0);
    EXPECT_EQ(ServicePlayer().player->attachingFlagId, 201)
        << "the service took the flag from the battle's start";
    // Coming back to the title keeps 201 because the service now has it too.
    EXPECT_EQ(GamePlayerStatus::PlayerStatus().AttachingFlag.Value(), 201);
    EXPECT_EQ(Marked(), (std::vector<int>{201}));
}

}  // namespace
}  // namespace game::testing
