/*
 * Plays pointer and keyboard input against buttons, sliders and input fields and checks what their
 * streams publish. The driver queues events, and Step runs the frame that delivers them, so the
 * frame in which something happens is part of what is tested. Subscriptions collect values into
 * local or fixture vectors, which are then compared as whole sequences.
 */
#include "engine/base/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "UiFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, ThrottledClicksLetTheFirstThroughAndNoneForNFrames) {
    Button& button = AddButton("Button", {0, 0, 100, 100});
    std::vector<int> passedAt;
    button.OnClickThrottled(20).Subscribe(
        [&](const Unit&) { passedAt.push_back(Time::FrameCount()); });
    int raw = 0;
    button.OnClick().Subscribe([&](const Unit&) { ++raw; });

    // A double tap: press and release on frames 1-2 and 3-4.
    driver.Tap({50, 50});
    driver.Tap({50, 50});
    ASSERT_EQ(passedAt.size(), 1u);
    const int first = passedAt[0];
    EXPECT_EQ(raw, 2);
    // A click on the 20th frame after the first is still dropped; one on the 21st passes.
    while (Time::FrameCount() < first + 18)
        driver.Step();
    // The loop stops at first + 18, so this press lands on first + 19 and the release below clicks
    // on first + 20.
    driver.Press({50, 50}).Step();
    // A click needs its press and release in different frames. A second pointer goes down in the
    // frame where the first one lifts, which lets two clicks fall on consecutive frames.
    driver.Release({50, 50}).Press({50, 50}, 1).Step();
    EXPECT_EQ(Time::FrameCount(), first + 20);
    EXPECT_EQ(passedAt.size(), 1u);
    driver.Release({50, 50}, 1).Step();
    EXPECT_EQ(passedAt, (std::vector<int>{first, first + 21}));
    EXPECT_EQ(raw, 4);
}

TEST_F(WidgetTest, ClickStreamsEndWithTheButton) {
    Button& button = AddButton("Button", {0, 0, 100, 100});
    bool completed = false;
    // The third callback is the completion handler; it must also be reached through the throttle,
    // not just on the raw click stream.
    button.OnClickThrottled(15).Subscribe([](const Unit&) {}, {}, [&] { completed = true; });
    button.GetGameObject().Destroy();
    driver.Step();
    EXPECT_TRUE(completed);
}

TEST_F(WidgetTest, SliderClampsPublishesChangesAndFollowsThePointer) {
    // The default pivot is the middle, so this 400 wide bar centred on x = 200 covers x from 0 to
    // 400. A pointer at 300 therefore means 300 / 400 = 0.75, and one at -50 clamps to 0.
    auto& rect = UiObjects::CreateElement("Volume", canvas->GetTransform(), {0, 0}, {0, 0},
                                          {400, 40}, {200, 20});
    rect.GetGameObject().AddComponent<Image>();
    auto* slider = rect.GetGameObject().AddComponent<Slider>();
    std::vector<float> values;
    slider->OnValueChanged().Subscribe([&](const float& v) { values.push_back(v); });

    slider->SetValue(0.8f);
    slider->SetValue(0.8f);  // unchanged: not published
    slider->SetValue(3.0f);
    slider->SetValue(-1.0f);
    // The value changes but nothing is published, hence three entries in the list and not four.
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.8f, 1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);

    values.clear();
    driver.Press({300, 20}).Step();
    driver.Move({100, 20}).Step();
    driver.Move({-50, 20}).Release({-50, 20}).Step();
    EXPECT_EQ(values, (std::vector<float>{0.75f, 0.25f, 0.0f}));

    slider->interactable = false;
    // The drag left the value at 0; an accepted tap here would make it 0.75.
    driver.Tap({300, 20});
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        Image& box = AddImage("Nickname", {100, 100, 300, 60});
        field = box.GetGameObject().AddComponent<InputField>();
        auto& labelRect =
            UiObjects::CreateElement("Label", box.GetTransform(), {0, 0}, {1, 1}, {0, 0});
        label = labelRect.GetGameObject().AddComponent<Text>();
        // The label is stretched over the whole box, so it is taken out of hit testing to let
        // presses land on the box.
        label->raycastTarget = false;
        field->textComponent = Ref<Text>(label);
        subscriptions.Add(
            field->OnEndEdit().Subscribe([&](const std::string& t) { ended.push_back(t); }));
        subscriptions.Add(
            field->OnValueChanged().Subscribe([&](const std::string& t) { changed.push_back(t); }));
    }
    // The engine outlives these members and ends a still focused edit when it shuts down.
    ~InputFieldTest() override { subscriptions.Dispose(); }

    InputField* field = nullptr;
    Text* label = nullptr;
    std::vector<std::string> ended, changed;
    CompositeDisposable subscriptions;
};

TEST_F(InputFieldTest, PressingStartsEditingAndReturnEndsIt) {
    driver.Type("ignored").Step();  // nothing has the focus yet
    driver.Tap({150, 120});
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(EventSystem::Selected(), &field->GetGameObject());

    driver.Type("<b>Ta").Step();
    // Text typed in the same frame as Return still belongs to the edit, so the final value holds
    // "ro".
    driver.Type("ro").KeyDown(KeyCode::Return).Step();
    EXPECT_EQ(changed, (std::vector<std::string>{"<b>Ta", "<b>Taro"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"<b>Taro"}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(label->text, "<b>Taro");
    EXPECT_FALSE(label->richText);  // typed markup shows as typed

    // Pressing somewhere else ends the edit too, and so does deactivating the field.
    driver.Tap({150, 120});
    // The box spans x 100 to 400 and y 100 to 160, so this point is well outside it.
    driver.Tap({600, 1000});
    driver.Tap({150, 120});
    field->GetGameObject().SetActive(false);
    EXPECT_EQ(ended.size(), 3u);
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = 4;
    // The kana take three bytes apiece: 15 bytes go in, and the limit of four characters keeps 12,
    // cut on a character boundary.
    field->SetText("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A");  // five kana
    EXPECT_EQ(InputField::CharacterCount(field->GetText()), 4u);
    EXPECT_EQ(field->GetText(), "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88");

    driver.Tap({150, 120});
    driver.KeyDown(KeyCode::Backspace).Step();
    EXPECT_EQ(field->GetText(), "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86");
    // Broken bytes and control characters typed are dropped; the limit still holds.
    driver.KeyUp(KeyCode::Backspace).Type("a\xFF\x80\n\xE3\x81").Type("bc").Step();
    // Three kana and the "a" fill the limit of four, so "bc" finds no room. The literal is split
    // because a hex escape would otherwise swallow the "a" as another digit.
    EXPECT_EQ(field->GetText(),
              "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86"
              "a");
}

TEST_F(InputFieldTest, ANonInteractableFieldTakesNoFocus) {
    field->interactable = false;
    driver.Tap({150, 120});
    driver.Type("x").KeyDown(KeyCode::Return).Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_TRUE(ended.empty());
    EXPECT_TRUE(changed.empty());
}

}  // namespace
}  // namespace engine
