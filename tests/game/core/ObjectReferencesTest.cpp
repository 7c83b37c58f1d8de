#include "game/core/DevelopmentRegulator.h"
#include "game/core/LocalizationManager.h"
#include "game/core/ObjectReferences.h"

#include "CoreFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stdexcept>

namespace game {
namespace {

using engine::GameObject;

class ObjectReferencesTest : public CoreFixture {
protected:
    ObjectReferencesTest() {
        root = GameObject::Create("Dialog");
        caption = GameObject::Create("Caption", &root->GetTransform());
        caption->AddComponent<engine::Text>();
        icon = GameObject::Create("Icon", &root->GetTransform());
        // Fields are set before the component wakes, as a document sets them.
        root->SetActive(false);
        refs = root->AddComponent<ObjectReferences>();
        refs->objArr = {engine::Ref<GameObject>(caption), nullptr, engine::Ref<GameObject>(icon)};
        root->SetActive(true);
    }
    GameObject* root;
    GameObject* caption;
    GameObject* icon;
    ObjectReferences* refs;
};

TEST_F(ObjectReferencesTest, PartsByNameAndAMissingNameIsAnError) {
    EXPECT_EQ(refs->Take("Caption"), caption);
    try {
        refs->Take("Ghost");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Could not find object in the object map : Ghost");
    }
    EXPECT_THROW(refs->TakeComponent<engine::Text>("Ghost"), std::out_of_range);
    // The map is built once: parts added later are not seen.
    refs->objArr.emplace_back(GameObject::Create("Late", &root->GetTransform()));
    EXPECT_THROW(refs->Take("Late"), std::out_of_range);
}

TEST_F(ObjectReferencesTest, ComponentsAreCachedAndDestroyedOnesReadAsAbsent) {
    auto* text = refs->TakeComponent<engine::Text>("Caption");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(refs->TakeComponent<engine::Text>("Caption"), text);
    EXPECT_EQ(refs->TakeComponent<engine::Image>("Icon"), nullptr);
    auto* image = icon->AddComponent<engine::Image>();
    EXPECT_EQ(refs->TakeComponent<engine::Image>("Icon"), image);

    image->Destroy();
    Frames(1);
    EXPECT_EQ(refs->TakeComponent<engine::Image>("Icon"), nullptr);
    auto* second = icon->AddComponent<engine::Image>();
    EXPECT_EQ(refs->TakeComponent<engine::Image>("Icon"), second);

    icon->Destroy();
    Frames(1);
    EXPECT_EQ(refs->Take("Icon"), nullptr);
    EXPECT_EQ(refs->TakeComponent<engine::Image>("Icon"), nullptr);
}

TEST_F(ObjectReferencesTest, TheEditingAidCollectsDescendantsAndReportsRepeatedNames) {
    GameObject::Create("Caption", &icon->GetTransform());  // a second "Caption" deeper down
    GameObject::Create("Dialog", &icon->GetTransform());   // the root's own name is skipped
    refs->takeAllObjectReference = true;
    refs->OnValidate();
    EXPECT_FALSE(refs->takeAllObjectReference);
    EXPECT_EQ(log.Count("Object name  duplicated. : Caption"), 1u);
    ASSERT_EQ(refs->objArr.size(), 2u);
    EXPECT_EQ(refs->objArr[0].Get(), caption);
    EXPECT_EQ(refs->objArr[1].Get(), icon);
    refs->objArr.push_back(refs->objArr[0]);
    refs->OnValidate();
    EXPECT_EQ(log.Count("There is the Same name content in References Array : Caption"), 1u);
}

TEST_F(ObjectReferencesTest, TheRegulatorIsGoneWithItsObject) {
    auto* regulator = GameObject::Create("Regulator")->AddComponent<DevelopmentRegulator>();
    EXPECT_EQ(DevelopmentRegulator::I(), regulator);
    EXPECT_FLOAT_EQ(regulator->battle.charaPerspectiveScaleFactor, 0.1f);
    regulator->common.SetLangType(LangType::Japanese);
    EXPECT_EQ(LocalizationManager::CurrentLang(), LangType::Japanese);
    EXPECT_EQ(regulator->common.langType(), LangType::Japanese);
    engine.CreateScene("Next");
    EXPECT_EQ(DevelopmentRegulator::I(), nullptr);
}

}  // namespace
}  // namespace game
