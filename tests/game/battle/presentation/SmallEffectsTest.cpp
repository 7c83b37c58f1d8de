// The battle's small effects and gauges: the sweat drops and the tap ripple from their shipped
// templates, the stand-alone stamina gauge, the bout log and the world-rotation holder.
#include "tests/game/battle/BattleFixture.h"

#include "game/battle/presentation/ApplyWorldRotationOffset.h"
#include "game/battle/presentation/AseFx.h"
#include "game/battle/presentation/MoveGauge.h"
#include "game/battle/presentation/ResultLog.h"
#include "game/battle/presentation/TapFx.h"
#include "game/core/BanzukeRank.h"
#include "game/core/ObjectReferences.h"

#include "engine/anim/AnimComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace game::testing {
namespace {

// Checks small battle effects by stepping a battle scene by hand and reading what they leave on
// renderers, transforms and widgets. The sweat, ripple, gauge and log are cloned or assembled
// under an inactive object, so their fields can be read or filled before activation starts them.
// For the shipped templates `FromTemplate` and `Wake` form that pair and must run in that order.
// The log tests extend the same fixture with a row template built in code and helpers that look up
// a row's parts by name.
class SmallEffectsTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        MakeBattleScene();
    }
    // A clone of the template on a shelf that is not active yet, so it has not woken: the
    // test reads the template's own values first, then `Wake` lets it start.
    engine::GameObject& FromTemplate(const char* path) {
        auto prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_TRUE(prefab) << path;
        shelf = engine::GameObject::Create("Shelf");
        shelf->SetActive(false);
        return *engine::Instantiate(*prefab, &shelf->GetTransform());
    }
    // Activates the shelf, not the clone, so `ActiveSelf` on the clone still reports the clone's
    // own flag, which the effect clears when it is done.
    void Wake() { shelf->SetActive(true); }

    // Null until `FromTemplate` runs, and replaced by each further call, so `Wake` reaches only
    // the latest clone.
    engine::GameObject* shelf = nullptr;
};

TEST_F(SmallEffectsTest, TheSweatShowsTwiceAtItsOffsetsAndHidesItself) {
    engine::GameObject& ase = FromTemplate("Prefabs/Effects/Ase");
    AseFx* fx = ase.GetComponent<AseFx>();
    ASSERT_TRUE(fx);
    ASSERT_TRUE(fx->image) << "the template names its drops";
    engine::SpriteRenderer& drops = *fx->image;
    const float base = drops.GetTransform().LocalPosition().y;

    std::vector<bool> seen;  // the drops' visibility, one entry per change
    std::vector<float> offsets;
    Wake();
    const float side = ase.GetTransform().LocalEulerAngles().y;
    EXPECT_TRUE(std::abs(side) < 1e-3f || std::abs(std::abs(side) - 180.0f) < 1e-3f) << side;
    for (int frame = 0; frame < 60 && ase.ActiveSelf(); ++frame) {
        const bool shown = drops.Enabled();
        // Repeated frames collapse into one entry: shown, shown, hidden, shown is stored as true,
        // false, true. The empty list makes the first frame count as a change.
        if (seen.empty() || seen.back() != shown) {
            seen.push_back(shown);
            if (shown) {
                const float offset = drops.GetTransform().LocalPosition().y - base;
                offsets.push_back(offset);
                EXPECT_LE(std::abs(offset), AseFx::kOffsetRange + 1e-4f);
                const float tilt = drops.GetTransform().LocalEulerAngles().z;
                // Compared modulo a full turn because angles may come back wrapped: a wanted tilt
                // of -10 read as 350 differs by 360, whose remainder is 0.
                EXPECT_NEAR(std::remainder(tilt - AseFx::kTiltPerOffset * offset, 360.0f), 0.0f,
                            0.05f);
            }
        }
        Step();
    }
    EXPECT_FALSE(ase.ActiveSelf()) << "back in its pool within two seconds";
    // No closing false is expected, since the loop stops as soon as the whole object is inactive
    // and does not sample the drops after that.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(offsets.size(), 2u);

    // The side alternates with the frame an activation starts in.
    ase.SetActive(true);
    const float first = ase.GetTransform().LocalEulerAngles().y;
    ase.SetActive(false);
    Step();
    ase.SetActive(true);
    EXPECT_NEAR(std::abs(std::remainder(ase.GetTransform().LocalEulerAngles().y - first, 360.0f)),
                180.0f, 1e-3f);
}

TEST_F(SmallEffectsTest, TheTapRippleGrowsAndFadesThenHidesAndStartsAfreshNextTime) {
    engine::GameObject& tap = FromTemplate("Prefabs/Effects/TapFx");
    TapFx* fx = tap.GetComponent<TapFx>();
    ASSERT_TRUE(fx && fx->image);
    engine::SpriteRenderer& ripple = *fx->image;
    const glm::vec3 baseScale = ripple.GetTransform().LocalScale();
    const float baseAlpha = ripple.color.w;
    Wake();
    // The second round begins with the ripple as the first left it, at its end scale and
    // transparent, so the check after one frame shows that activation resets the scale.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tap.SetActive(true);
        Step();
        EXPECT_NEAR(ripple.GetTransform().LocalScale().x, baseScale.x, 0.2f);
        Run(fx->time * 0.5f);
        EXPECT_GT(ripple.GetTransform().LocalScale().x, baseScale.x);
        EXPECT_LT(ripple.color.w, baseAlpha);
        EXPECT_TRUE(tap.ActiveSelf());
        // Together with the single step and the first half this runs past `time`, with 0.1 s to
        // spare for frame rounding. The end values stay on the hidden ripple, so they can still be
        // read.
        Run(fx->time * 0.5f + 0.1f);
        EXPECT_FALSE(tap.ActiveSelf());
        EXPECT_NEAR(ripple.GetTransform().LocalScale().x, fx->scale, 1e-3f);
        EXPECT_NEAR(ripple.color.w, 0.0f, 1e-3f);
    }
}

TEST_F(SmallEffectsTest, TheGaugeColoursByThresholdAndIgnoresTheValueItAlreadyShows) {
    auto* object = engine::GameObject::Create("Gauge");
    object->SetActive(false);
    auto* slider = object->AddComponent<engine::Slider>();
    auto* fill = engine::GameObject::Create("Fill")->AddComponent<engine::Image>();
    auto* clips = object->AddComponent<engine::LegacyAnimationComponent>();
    clips->clips = {{MoveGauge::kBlinkClip, 0.5f, true}};
    clips->playAutomatically = false;
    auto* gauge = object->AddComponent<MoveGauge>();
    gauge->gaugeSlider = slider;
    gauge->fillArea = fill;
    gauge->animation = clips;
    gauge->greenColor = {0, 1, 0, 1};
    gauge->yellowColor = {1, 1, 0, 1};
    gauge->redColor = {1, 0, 0, 1};
    object->SetActive(true);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    EXPECT_EQ(fill->color, gauge->greenColor);

    // Each limit belongs to the lower colour: 0.51 is green but exactly 0.5 is yellow, and 0.31 is
    // yellow but exactly 0.3 is red. Neighbouring cases must differ in value, as a repeated one
    // would be ignored.
    const struct {
        float value;
        glm::vec4 MoveGauge::*colour;
    } cases[] = {{0.51f, &MoveGauge::greenColor},
                 {0.5f, &MoveGauge::yellowColor},
                 {0.31f, &MoveGauge::yellowColor},
                 {0.3f, &MoveGauge::redColor},
                 {0.0f, &MoveGauge::redColor}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        gauge->SetValueRatio(c.value);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_EQ(fill->color, gauge->*c.colour);
    }
    // Blue is none of the gauge's colours. The last case left the value at 0, so setting 0 again
    // must leave the blue; a repaint would turn it red.
    fill->color = {0, 0, 1, 1};
    gauge->SetValueRatio(0.0f);
    EXPECT_EQ(fill->color, glm::vec4(0, 0, 1, 1)) << "the same value again does nothing";

    gauge->PlayBlinkAnim();
    EXPECT_TRUE(clips->IsPlaying(MoveGauge::kBlinkClip));
    fill->color.w = 0.2f;
    gauge->StopBlinkAnim();
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_FLOAT_EQ(fill->color.w, 1.0f);
}

class ResultLogTest : public SmallEffectsTest {
protected:
    // Each string is both the object's name and the key for looking it up in a row. One containing
    // "Mark" gets an image, the others a text, so a new name must follow that split.
    static constexpr const char* kParts[] = {"Label Chara1",         "Label Chara1 Banzuke",
                                             "Result Mark1",         "Label Chara2",
                                             "Label Chara2 Banzuke", "Result Mark2"};

    void SetUp() override {
        SmallEffectsTest::SetUp();
        auto* root = engine::GameObject::Create("ResultLog");
        root->SetActive(false);
        auto* content = engine::GameObject::Create("Content");
        content->GetTransform().SetParent(&root->GetTransform());
        auto* row = engine::GameObject::Create("Row");
        row->GetTransform().SetParent(&root->GetTransform());
        std::vector<engine::Ref<engine::GameObject>> parts;
        for (const char* name : kParts) {
            auto* part = engine::GameObject::Create(name);
            part->GetTransform().SetParent(&row->GetTransform());
            if (std::string(name).find("Mark") != std::string::npos) {
                part->AddComponent<engine::Image>();
            } else {
                part->AddComponent<engine::Text>();
            }
            parts.emplace_back(part);
        }
        auto* refs = row->AddComponent<ObjectReferences>();
        refs->objArr = parts;
        log = root->AddComponent<ResultLog>();
        log->scrollContent = content;
        log->resultRowBase = refs;
        log->winMark = "Images/Win";
        log->loseMark = "Images/Lose";
        log->ownColor = {1, 0.8f, 0.2f, 1};
        log->othersColor = {0.7f, 0.7f, 0.7f, 1};
        root->SetActive(true);
    }
    static engine::Text& Label(engine::GameObject& row, const char* name) {
        return *row.GetComponent<ObjectReferences>()->TakeComponent<engine::Text>(name);
    }
    static const std::string& Mark(engine::GameObject& row, const char* name) {
        return row.GetComponent<ObjectReferences>()->TakeComponent<engine::Image>(name)->sprite;
    }
    // Spawns a character, lists it in `units` and activates it under the nickname the log shows.
    // Its behaviour tree is switched off so it makes no decisions while frames pass.
    Character2* Named(const char* nickname, glm::vec3 at, bool own = false) {
        Character2* c = Spawn("Kaeru", at);
        if (own) {
            units->own = c;
        }
        units->units.push_back(c);
        c->ActivateInternal(nickname, 0);
        c->behaviourTree->SetEnabled(false);
        return c;
    }

    ResultLog* log = nullptr;
};

TEST_F(ResultLogTest, ARowNamesBothSidesWithTheirMarksAndAMissingOneInTheOthersColour) {
    EXPECT_FALSE(log->resultRowBase->GetGameObject().ActiveSelf()) << "the template hides";
    Character2* own = Named("Hanako", {0, 0, 0}, true);
    own->banzuke.SetValue(static_cast<int>(BanzukeRank::Ozeki));
    Character2* other = Named("Taro", {2, 0, 0});
    Step();

    log->AddResult(own, other, true);
    // The flag speaks for the first side: true gives it the win mark and the second side the lose
    // mark, false the reverse. Null is allowed, and here leaves side one's labels blank.
    log->AddResult(nullptr, own, false);
    ASSERT_EQ(log->rows.size(), 2u);
    engine::GameObject& first = *log->rows[0];
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(&first.GetTransform().Parent()->GetGameObject(), log->scrollContent.Get());
    EXPECT_EQ(Label(first, "Label Chara1").text, "Hanako");
    EXPECT_EQ(Label(first, "Label Chara1").color, log->ownColor);
    EXPECT_EQ(Label(first, "Label Chara1 Banzuke").text, "大関");
    EXPECT_EQ(Label(first, "Label Chara2").text, "Taro");
    EXPECT_EQ(Label(first, "Label Chara2").color, log->othersColor);
    EXPECT_EQ(Mark(first, "Result Mark1"), log->winMark);
    EXPECT_EQ(Mark(first, "Result Mark2"), log->loseMark);

    engine::GameObject& second = *log->rows[1];
    for (const char* name : {"Label Chara1", "Label Chara1 Banzuke"}) {
        EXPECT_EQ(Label(second, name).text, "") << name;
        EXPECT_EQ(Label(second, name).color, log->othersColor) << name;
    }
    EXPECT_EQ(Mark(second, "Result Mark1"), log->loseMark);
    EXPECT_EQ(Mark(second, "Result Mark2"), log->winMark);
}

TEST_F(ResultLogTest, TheSixteenthRowTakesThePlaceOfTheFirst) {
    for (int i = 0; i < 15; ++i) {
        log->AddResult(nullptr, nullptr, true);
    }
    // This reference does not keep the row alive; it tests false once the object is destroyed,
    // which is how the check below sees the row go.
    const engine::Ref<engine::GameObject> oldest = log->rows.front();
    log->AddResult(nullptr, nullptr, false);
    Step();  // destruction happens at the end of the frame
    EXPECT_EQ(log->rows.size(), ResultLog::kMaxRows);
    EXPECT_FALSE(oldest) << "the first row is gone";
    // The list and the scene are counted apart: dropping an entry from `rows` without destroying
    // its object would leave 16 children here.
    EXPECT_EQ(static_cast<std::size_t>(log->scrollContent->GetTransform().ChildCount()),
              ResultLog::kMaxRows);
}

TEST_F(SmallEffectsTest, TheRotationHolderTurnsItsObjectAboutTheWorldWhateverItsParentDoes) {
    auto* parent = engine::GameObject::Create("Parent");
    parent->GetTransform().SetLocalEulerAngles({0, 180, 0});
    auto* child = engine::GameObject::Create("Child");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto* holder = child->AddComponent<ApplyWorldRotationOffset>();
    holder->baseLocalRotation = {0, 0, 30};
    holder->worldRotationOffset = {50, 0, 0};
    Step();
    // The offset stands leftmost, so it turns about the world's axes after base and parent. The
    // parent's half turn makes the order show: applied inside the parent, +50 about x would come
    // out as -50.
    const glm::quat want = engine::QuaternionFromEuler({50, 0, 0}) *
                           engine::QuaternionFromEuler({0, 180, 0}) *
                           engine::QuaternionFromEuler({0, 0, 30});
    const glm::quat got = child->GetTransform().Rotation();
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 is a
    // match.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
