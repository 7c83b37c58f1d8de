/*
 * Drives the shared one-button and confirmation dialogs through CommonDialogs::I(), clicking their
 * buttons and looking at callbacks, texts and visibility. A test opens a dialog with lambdas that
 * count or record calls, then finds buttons and texts by object name. Frames() moves the engine on
 * where time matters between clicks. The last two tests switch LocalizationManager's language and
 * read the result from the Text and Image components, so they depend on the fixture starting in
 * English.
 */
#include "game/core/CommonDialogs.h"
#include "game/core/LocalizationManager.h"
#include "game/core/LocalizedComponents.h"

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

class CommonDialogsTest : public CoreFixture {
protected:
    // The result is dereferenced at once, so the name must be that of an object in the dialog that
    // carries a Button.
    static engine::Button& ButtonOf(ObjectReferences& dialog, const char* name) {
        return *dialog.TakeComponent<engine::Button>(name);
    }
    static std::string TextOf(ObjectReferences& dialog, const char* name) {
        return dialog.TakeComponent<engine::Text>(name)->text;
    }
};

TEST_F(CommonDialogsTest, TheOneButtonDialogRunsItsCallbackOnceThenHides) {
    CommonDialogs& dialogs = CommonDialogs::I();
    EXPECT_EQ(&CommonDialogs::I(), &dialogs);
    ObjectReferences& dialog = *dialogs.oneButtonDialog;
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
    EXPECT_FALSE(dialogs.confirmationDialog->GetGameObject().ActiveSelf());

    int closed = 0;
    dialogs.OpenOneButtonDialog("通信エラー", "もう一度", [&] { ++closed; });
    EXPECT_TRUE(dialog.GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(dialog, "Label caption"), "通信エラー");
    Frames(1);
    // A double tap: the first is taken, the dialog hides, the second goes nowhere.
    ButtonOf(dialog, "Button Ok").Click();
    ButtonOf(dialog, "Button Ok").Click();
    Frames(3);
    // Back leads to the same callback as OK, so a callback kept after the first click would raise
    // the count to 2 here.
    ButtonOf(dialog, "CloseButton Back").Click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());

    // Empty texts keep the previous ones; the back button closes like OK.
    dialogs.OpenOneButtonDialog("", "", [&] { closed += 10; });
    EXPECT_EQ(TextOf(dialog, "Label caption"), "通信エラー");
    EXPECT_EQ(TextOf(dialog, "Label body"), "もう一度");
    ButtonOf(dialog, "CloseButton Back").Click();
    // 1 + 10 = 11: the second callback ran once and the first did not run again, which would have
    // given 12.
    EXPECT_EQ(closed, 11);
}

TEST_F(CommonDialogsTest, OpeningAgainWhileShownReplacesTheCallback) {
    CommonDialogs& dialogs = CommonDialogs::I();
    std::vector<int> calls;
    dialogs.OpenOneButtonDialog("a", "b", [&] { calls.push_back(1); });
    dialogs.OpenOneButtonDialog("c", "d", [&] { calls.push_back(2); });
    ButtonOf(*dialogs.oneButtonDialog, "Button Ok").Click();
    // Recording numbers instead of a count shows which callback ran: {2} means the first was
    // dropped, neither run on replacement nor queued.
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(CommonDialogsTest, BackOnTheConfirmationDialogCountsAsNo) {
    CommonDialogs& dialogs = CommonDialogs::I();
    ObjectReferences& dialog = *dialogs.confirmationDialog;
    struct Case {
        const char* button;
        int yes, no;
    };
    // The three rounds reuse one dialog object, so they also show that a closed dialog can be
    // opened again with new callbacks.
    for (const Case c :
         {Case{"Button Yes", 1, 0}, Case{"Button No", 0, 1}, Case{"CloseButton Back", 0, 1}}) {
        int yes = 0, no = 0;
        // Both callbacks refer to counters local to this round, so the dialog must not call them
        // after the round has ended.
        dialogs.OpenConfirmationDialog(
            "確認", "よろしいですか", [&] { ++yes; }, [&] { ++no; });
        Frames(1);
        ButtonOf(dialog, c.button).Click();
        EXPECT_EQ(yes, c.yes) << c.button;
        EXPECT_EQ(no, c.no) << c.button;
        EXPECT_FALSE(dialog.GetGameObject().ActiveSelf());
        // 21 frames at 30 fps are 0.7 s, which pass before the dialog is opened again.
        Frames(21);
    }
}

TEST_F(CommonDialogsTest, ANewSceneGetsAFreshDialogObject) {
    CommonDialogs* first = &CommonDialogs::I();
    // The Ref turns false once its object is destroyed. The raw pointer gives no such sign and
    // must not be dereferenced after the scene change.
    engine::Ref<CommonDialogs> old(first);
    engine.CreateScene("Next");
    EXPECT_FALSE(old);
    CommonDialogs& fresh = CommonDialogs::I();
    EXPECT_EQ(engine.FindFirstObjectOfType<CommonDialogs>(), &fresh);
}

TEST_F(CommonDialogsTest, ButtonLabelsFollowTheLanguage) {
    CommonDialogs& dialogs = CommonDialogs::I();
    // Empty texts and left-out callbacks are accepted; only the button labels matter here.
    dialogs.OpenConfirmationDialog("", "");
    engine::GameObject* yes = dialogs.confirmationDialog->Take("Button Yes");
    auto* label = yes->GetComponentInChildren<engine::Text>();
    // The fixture already starts in English, and setting the same value publishes nothing, so
    // "Yes" must be there from the opening. The switch to Japanese below is the real change, and
    // it has to reach the label already fetched.
    LocalizationManager::I().Language.SetValue(LangType::English);
    EXPECT_EQ(label->text, "Yes");
    LocalizationManager::I().Language.SetValue(LangType::Japanese);
    EXPECT_EQ(label->text, "はい");
}

TEST_F(CommonDialogsTest, FontSizesPerLanguage) {
    auto* object = engine::GameObject::Create("Label");
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = 20;
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = "own";
    auto* localizedImage = object->AddComponent<LocalizedImage>();
    localizedImage->ja = "ja";
    localizedImage->en = "en";
    // Deactivated before the label is added, so its key and sizes can be filled in before it first
    // applies them.
    object->SetActive(false);
    auto* label = object->AddComponent<LocalizedTextLabel>();
    label->key = "メンテナンス見出し";
    // One size per language, Japanese first. 0 leaves the text's own size alone: 20 stays in
    // Japanese, and English sets 28.
    label->fontSize = {0, 28};
    LocalizationManager::I().Language.SetValue(LangType::Japanese);
    object->SetActive(true);  // created inactive: applies when it first wakes
    EXPECT_EQ(text->text, "メンテナンス中");
    EXPECT_EQ(text->fontSize, 20);
    EXPECT_EQ(image->sprite, "ja");
    LocalizationManager::I().Language.SetValue(LangType::English);
    EXPECT_EQ(text->text, "Under Maintenance");
    EXPECT_EQ(text->fontSize, 28);
    EXPECT_EQ(image->sprite, "en");
    // A language the game does not know: keys show, sizes and sprites stay.
    text->fontSize = 30;
    // The size of 30 set just before matches neither 20 nor 28, so a size applied by this switch
    // would show.
    LocalizationManager::I().Language.SetValue(static_cast<LangType>(5));
    EXPECT_EQ(text->text, "メンテナンス見出し");
    EXPECT_EQ(text->fontSize, 30);
    EXPECT_EQ(image->sprite, "en");
}

}  // namespace
}  // namespace game
