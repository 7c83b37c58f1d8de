// Flags: the shop cell's price against the money (equal is enough), its name in the language
// of the moment for owned flags only, and the banner's mirror by its carrier's yaw.
#include "tests/game/battle/FightFixture.h"

#include "game/battle/presentation/CharaPresentation.h"
#include "game/battle/presentation/Flag.h"
#include "game/battle/presentation/FlagItemUIContent.h"
#include "game/core/LocalizationManager.h"
#include "game/online/PlayerDataStore.h"
#include "game/online/PlayerStatus.h"

namespace game::testing {
namespace {

// Tries the shop cell and the carried banner against one flag record, using real prefabs. SetUp
// fills the record; a cell test takes a new cell from Cell, hands it the record and an owned or
// locked state through Init, and only then fills it from a player status with ShowContent. The
// mirror test checks the yaw rule on bare numbers first and then on a spawned carrier's banner.
// The language and the flag list live in singletons that outlast a test, so TearDown puts back the
// one and empties the other.
class FlagTest : public FightFixture {
protected:
    void SetUp() override {
        FightFixture::SetUp();
        MakeFightScene();
        flag.id = 7;
        flag.nameJa = "旗";
        flag.nameEn = "Banner";
        flag.textureName = "flag_001";
        flag.requiredMoney = 1500;
        savedLanguage = LocalizationManager::I().Language.Value();
    }
    void TearDown() override {
        LocalizationManager::I().Language.SetValue(savedLanguage);
        PlayerDataStore::I().Flags.clear();
        FightFixture::TearDown();
    }
    // Makes a new instance at each call, so a test can hold an owned and a locked cell side by
    // side. The prefab must carry the component on its root, as the result is dereferenced at
    // once.
    FlagItemUIContent& Cell() {
        auto prefab = engine::Resources::Load<engine::Prefab>("Prefabs/Views/FlagItemUIContent");
        return *engine::Instantiate(*prefab)->GetComponent<FlagItemUIContent>();
    }

    MFlag flag;
    LangType savedLanguage{};
};

TEST_F(FlagTest, ALockedCellShowsItsPriceActiveOnceTheMoneyReachesIt) {
    FlagItemUIContent& cell = Cell();
    cell.Init(flag, false);
    PlayerStatus status;
    const struct {
        int money;
        bool affordable;
    } cases[] = {{1499, false}, {1500, true}, {1501, true}, {0, false}};
    // One cell is filled again for each amount, so the last row, 0 after 1501, also shows that it
    // goes back to the inactive look.
    for (const auto& k : cases) {
        status.Money.SetValue(k.money);
        cell.ShowContent(status);
        SCOPED_TRACE(k.money);
        EXPECT_EQ(cell.requiredMoneyLabel->text, "1,500");
        EXPECT_EQ(cell.requiredMoneyLabel->color,
                  k.affordable ? cell.purchaceActiveColor : cell.purchaseInactiveColor);
        EXPECT_EQ(cell.purchaseActiveBg->ActiveSelf(), k.affordable);
        EXPECT_EQ(cell.purchaseInactiveBg->ActiveSelf(), !k.affordable);
        EXPECT_TRUE(cell.lockImage->ActiveSelf());
        EXPECT_FALSE(cell.nameLabel->GetGameObject().ActiveSelf());
    }
}

TEST_F(FlagTest, SwitchingTheLanguageRenamesOwnedFlagsOnly) {
    LocalizationManager::I().Language.SetValue(LangType::Japanese);
    PlayerStatus status;
    FlagItemUIContent& owned = Cell();
    owned.Init(flag, true);
    owned.ShowContent(status);
    FlagItemUIContent& locked = Cell();
    locked.Init(flag, false);
    locked.ShowContent(status);
    // A text that neither language yields: if the switch refreshed the locked cell too, this would
    // be overwritten.
    locked.nameLabel->text = "untouched";
    EXPECT_EQ(owned.nameLabel->text, "旗");
    EXPECT_FALSE(owned.lockImage->ActiveSelf());
    EXPECT_FALSE(owned.moneyLabelContainer->ActiveSelf());

    // No ShowContent follows, so the owned cell has to hear of the change by itself.
    LocalizationManager::I().Language.SetValue(LangType::English);
    EXPECT_EQ(owned.nameLabel->text, "Banner");
    EXPECT_EQ(locked.nameLabel->text, "untouched");
    // Filled again, the cell still follows one language change with one refresh.
    owned.ShowContent(status);
    LocalizationManager::I().Language.SetValue(LangType::Japanese);
    EXPECT_EQ(owned.nameLabel->text, "旗");
}

TEST_F(FlagTest, TheBannerIsMirroredWhileItsCarrierFacesBetweenZeroAndHalfARound) {
    // Both ends are open: 0 and 180 stay unmirrored while 0.1 and 179.9 are mirrored.
    const struct {
        float yaw;
        bool mirrored;
    } cases[] = {{0.0f, false},   {0.1f, true},    {90.0f, true},  {179.9f, true},
                 {180.0f, false}, {270.0f, false}, {359.9f, false}};
    for (const auto& k : cases) {
        EXPECT_EQ(Flag::NeedsMirror(k.yaw), k.mirrored) << k.yaw;
    }

    pools->Fill("Flag", "Prefabs/Battle/Flag", 1);
    PlayerDataStore::I().Flags = {flag};
    Character2* c = SpawnFighter({0, 0, 0});
    CharaPresentation::PrepareFlag(*c, flag.id);
    ASSERT_TRUE(c->Look().carriedFlag);
    engine::Transform& banner = c->Look().carriedFlag->GetTransform();
    // The size without its sign, since the banner may already be mirrored by the yaw its carrier
    // spawned with.
    const float base = std::abs(banner.LocalScale().x);
    for (const auto& [yaw, mirrored] :
         {std::pair{90.0f, true}, {180.0f, false}, {0.0f, false}, {45.0f, true}}) {
        c->GetTransform().SetEulerAngles({0.0f, yaw, 0.0f});
        Step();
        EXPECT_FLOAT_EQ(banner.LocalScale().x, mirrored ? -base : base) << yaw;
    }
}

}  // namespace
}  // namespace game::testing
