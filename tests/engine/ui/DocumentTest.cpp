/*
 * Builds objects from prefab JSON and checks that each component took its fields, that the result
 * lays out and takes input, and that badly typed fields are reported. The text goes through
 * Prefab::FromJson and Instantiate, and the tests then look up the created objects by name. The
 * first test goes on to tap the built button and to copy it; the second reads the captured log.
 */
#include "engine/core/Prefab.h"
#include "engine/data/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include "UiFixture.h"

namespace engine {
namespace {

class DocumentTest : public UiFixture {};

// The numbers for scaleMode, alignment and imageType are checked below against their enum values.
// The slider's value of 42 lies above its maximum on purpose, to exercise clamping.
const Json kDialog = Json::parse(R"({
  "kind": "prefab",
  "root": {
    "name": "CommonDialogs",
    "components": [
      {"type": "RectTransform"},
      {"type": "Canvas", "sortingOrder": 10, "scaleMode": 1,
       "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}
    ],
    "children": [{
      "name": "Dialog",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]},
        {"type": "CanvasGroup", "alpha": 0.5}
      ],
      "children": [
        {"name": "Label body", "components": [
          {"type": "RectTransform", "sizeDelta": [800, 200], "anchoredPosition": [0, 300]},
          {"type": "Text", "text": "<b>Hello</b>", "fontSize": 40, "alignment": 4,
           "raycastTarget": false}
        ]},
        {"name": "Button Ok", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
           "pivot": [0.5, 0], "sizeDelta": [400, 120], "anchoredPosition": [0, 100]},
          {"type": "Image", "sprite": "UI/button", "imageType": 3, "fillAmount": 0.25},
          {"type": "Button", "interactable": true}
        ]},
        {"name": "Volume", "components": [
          {"type": "RectTransform"},
          {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 42, "wholeNumbers": true}
        ]}
      ]
    }]
  }
})");

TEST_F(DocumentTest, WidgetsComeFromATemplateWithTheirFields) {
    // Matches the canvas's reference resolution, so one prefab unit is one pixel in the rectangles
    // below.
    Screen::SetSize(1080, 1920);
    GameObject* root = Instantiate(*Prefab::FromJson(kDialog, "Prefabs/Views/CommonDialogs"));
    ASSERT_NE(root, nullptr);
    auto* canvasOfDialog = root->GetComponent<Canvas>();
    ASSERT_NE(canvasOfDialog, nullptr);
    EXPECT_EQ(canvasOfDialog->sortingOrder, 10);
    EXPECT_EQ(canvasOfDialog->scaleMode, CanvasScaleMode::ScaleWithScreenSize);

    Transform* dialog = root->GetTransform().Find("Dialog");
    auto* body = dialog->Find("Label body")->GetGameObject().GetComponent<Text>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->text, "<b>Hello</b>");
    EXPECT_EQ(body->fontSize, 40);
    EXPECT_EQ(body->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(body->raycastTarget);
    // The image's own alpha of 0.5 times the CanvasGroup's 0.5.
    EXPECT_FLOAT_EQ(dialog->GetGameObject().GetComponent<Image>()->EffectiveAlpha(), 0.25f);

    GameObject& ok = dialog->Find("Button Ok")->GetGameObject();
    auto* image = ok.GetComponent<Image>();
    EXPECT_EQ(image->sprite, "UI/button");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    // Anchor and pivot are both at the bottom centre: x = 1080 / 2 - 400 / 2 = 340, and y is the
    // anchored offset of 100.
    const Rect r = RectTransform::Of(ok)->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 340);
    EXPECT_FLOAT_EQ(r.y, 100);
    EXPECT_FLOAT_EQ(r.height, 120);
    EXPECT_FLOAT_EQ(dialog->Find("Volume")->GetGameObject().GetComponent<Slider>()->Value(), 10);

    // The dialog's canvas lies over the fixture's, so the button takes the tap.
    int clicks = 0;
    ok.GetComponent<Button>()->OnClick().Subscribe([&](const Unit&) { ++clicks; });
    // The point lies inside the button, which spans 340 to 740 across and 100 to 220 up.
    driver.Tap({540, 150});
    EXPECT_EQ(clicks, 1);

    // A copy carries the same fields and lays out the same way.
    GameObject* copy = GameObject::Instantiate(ok, dialog);
    EXPECT_EQ(copy->GetComponent<Image>()->sprite, "UI/button");
    EXPECT_EQ(RectTransform::Of(*copy)->ScreenRect(), r);
}

TEST_F(DocumentTest, AFieldOfTheWrongKindIsReportedNotGuessed) {
    const Json bad = Json::parse(R"({"kind": "prefab", "root": {"name": "Bad", "components": [
        {"type": "RectTransform", "sizeDelta": "wide"},
        {"type": "Text", "fontSize": "big", "text": "kept"}]}})");
    // Has to exist before the prefab is read and instantiated, so that the messages from both
    // steps are captured.
    LogCapture log;
    GameObject* object = Instantiate(*Prefab::FromJson(bad));
    EXPECT_TRUE(log.Contains("field 'sizeDelta' wants an array of numbers"));
    EXPECT_TRUE(log.Contains("field 'fontSize' wants an integer"));
    ASSERT_NE(object, nullptr);
    // A rejected field leaves the component's default in place, here (100, 100) and 14. The text
    // that follows the bad fontSize is still read, so one bad field doesn't cost the others.
    EXPECT_EQ(RectTransform::Of(*object)->sizeDelta, glm::vec2(100, 100));
    EXPECT_EQ(object->GetComponent<Text>()->fontSize, 14);
    EXPECT_EQ(object->GetComponent<Text>()->text, "kept");
}

}  // namespace
}  // namespace engine
