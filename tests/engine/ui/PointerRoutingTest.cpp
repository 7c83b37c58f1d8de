#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventStreams.h"
#include "engine/ui/Text.h"

#include "UiFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

class PointerRoutingTest : public UiFixture {
protected:
    // Writes every pointer event the image's object takes into `log` as "<name>:<kind>@x,y".
    void Record(Image& image) {
        auto& streams = PointerEventStreams::Of(image.GetGameObject());
        const std::string name = image.GetGameObject().Name();
        auto writer = [this, name](const char* kind) {
            return [this, name, kind](const PointerEventData& e) {
                log.push_back(name + ":" + kind + "@" +
                              std::to_string(static_cast<int>(e.position.x)) + "," +
                              std::to_string(static_cast<int>(e.position.y)));
            };
        };
        streams.OnPointerDownAsObservable().Subscribe(writer("down"));
        streams.OnPointerUpAsObservable().Subscribe(writer("up"));
        streams.OnPointerClickAsObservable().Subscribe(writer("click"));
        streams.OnBeginDragAsObservable().Subscribe(writer("begin"));
        streams.OnDragAsObservable().Subscribe(writer("drag"));
        streams.OnEndDragAsObservable().Subscribe(writer("end"));
    }
    std::string Hit(glm::vec2 p) {
        GameObject* o = EventSystem::Raycast(p);
        return o ? o->Name() : "-";
    }
    std::vector<std::string> log;
};

TEST_F(PointerRoutingTest, TopmostHitWinsAndWhatLetsHitsThroughIsSkipped) {
    Image& back = AddImage("Back", {0, 0, 400, 400});
    Image& front = AddImage("Front", {100, 100, 100, 100});
    EXPECT_EQ(Hit({150, 150}), "Front");  // the later sibling is drawn over the earlier
    EXPECT_EQ(Hit({50, 50}), "Back");
    EXPECT_EQ(Hit({500, 500}), "-");

    front.raycastTarget = false;
    EXPECT_EQ(Hit({150, 150}), "Back");
    front.raycastTarget = true;

    auto* group = front.GetGameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Hit({150, 150}), "Back");
    group->SetEnabled(false);  // a disabled group has no say
    EXPECT_EQ(Hit({150, 150}), "Front");

    front.GetGameObject().SetActive(false);
    EXPECT_EQ(Hit({150, 150}), "Back");

    // A canvas with a higher sorting order lies over this one, even when made first.
    Canvas& overlay = UiObjects::CreateCanvas("Overlay", {720, 1280});
    overlay.sortingOrder = 5;
    AddImage("Cover", {0, 0, 720, 1280}, &overlay.GetTransform());
    EXPECT_EQ(Hit({50, 50}), "Cover");
    overlay.sortingOrder = -1;
    EXPECT_EQ(Hit({50, 50}), "Back");
    (void)back;
}

TEST_F(PointerRoutingTest, APanelOverAButtonTakesTheClick) {
    Button& button = AddButton("Button", {100, 100, 200, 80});
    int clicks = 0;
    button.OnClick().Subscribe([&](const Unit&) { ++clicks; });

    driver.Tap({150, 140});
    EXPECT_EQ(clicks, 1);

    // A transparent blocker with no handlers of its own still stops the click...
    Image& blocker = AddImage("Blocker", {0, 0, 720, 1280});
    blocker.color.w = 0.0f;
    driver.Tap({150, 140});
    EXPECT_EQ(clicks, 1);
    // ...unless its group lets hits through.
    blocker.GetGameObject().AddComponent<CanvasGroup>()->SetShown(false);
    driver.Tap({150, 140});
    EXPECT_EQ(clicks, 2);

    // The button's label takes the hit and hands the click up to the button.
    auto& label = UiObjects::CreateElement("Label", button.GetTransform(), {0, 0}, {1, 1}, {0, 0});
    label.GetGameObject().AddComponent<Text>()->text = "OK";
    driver.Tap({150, 140});
    EXPECT_EQ(clicks, 3);

    // Not interactable, or inside a group that is not: hit, but no click.
    button.interactable = false;
    driver.Tap({150, 140});
    button.interactable = true;
    auto* group = button.GetGameObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    driver.Tap({150, 140});
    EXPECT_EQ(clicks, 3);
    group->interactable = true;
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 4);
}

TEST_F(PointerRoutingTest, PressReleaseAndClickSequences) {
    Image& a = AddImage("A", {0, 0, 100, 100});
    Image& b = AddImage("B", {200, 0, 100, 100});
    Record(a);
    Record(b);

    driver.Tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"A:down@50,50", "A:up@50,50", "A:click@50,50"}));

    // Released over another object: the pressed one hears the release, nobody clicks.
    log.clear();
    driver.Press({50, 50}).Step();
    driver.Release({250, 50}).Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down@50,50", "A:up@250,50"}));

    // Left and come back: still a click, for the object is its own drag target. A cancel
    // releases without one.
    log.clear();
    driver.Press({250, 50}).Move({30, 400}).Move({260, 60}).Release({260, 60}).Step();
    driver.Press({50, 50}).Cancel({50, 50}).Step();
    EXPECT_EQ(log, (std::vector<std::string>{"B:down@250,50", "B:begin@30,400", "B:drag@30,400",
                                             "B:drag@260,60", "B:up@260,60", "B:click@260,60",
                                             "B:end@260,60", "A:down@50,50", "A:up@50,50"}));

    // Two fingers at once, each with its own press.
    log.clear();
    driver.Press({50, 50}, 0).Press({250, 50}, 1).Step();
    driver.Release({250, 50}, 1).Release({50, 50}, 0).Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down@50,50", "B:down@250,50", "B:up@250,50",
                                             "B:click@250,50", "A:up@50,50", "A:click@50,50"}));
}

TEST_F(PointerRoutingTest, DragBeginsAtTheThresholdAndCountsFromThere) {
    Image& area = AddImage("Area", {0, 0, 720, 1280});
    auto& streams = PointerEventStreams::Of(area.GetGameObject());
    std::vector<std::string> seen;
    glm::vec2 start{0.0f};
    streams.OnBeginDragAsObservable().Subscribe([&](const PointerEventData& e) {
        start = e.position;
        seen.push_back("begin");
    });
    streams.OnDragAsObservable().Subscribe([&](const PointerEventData& e) {
        seen.push_back("drag " + std::to_string(static_cast<int>(e.position.x - start.x)));
    });
    streams.OnEndDragAsObservable().Subscribe([&](const PointerEventData& e) {
        seen.push_back("end " + std::to_string(static_cast<int>(e.position.x - start.x)));
    });
    int clicks = 0;
    streams.OnPointerClickAsObservable().Subscribe([&](const PointerEventData&) { ++clicks; });

    driver.Press({100, 100}).Step();
    driver.Move({105, 100}).Step();  // under the 10-pixel threshold
    EXPECT_TRUE(seen.empty());
    driver.Move({110, 100}).Step();
    driver.Move({140, 100}).Step();
    driver.Release({140, 100}).Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag 0", "drag 30", "end 30"}));
    EXPECT_EQ(clicks, 1);  // the same object took press and drag, so it still clicks

    // Held without moving: no drag at all.
    seen.clear();
    driver.Press({300, 300}).Step(5);
    driver.Release({300, 300}).Step();
    EXPECT_TRUE(seen.empty());
}

TEST_F(PointerRoutingTest, ADragOverAButtonTakesThePointerFromIt) {
    Image& list = AddImage("List", {0, 0, 400, 400});
    Record(list);
    Button& cell = AddButton("Cell", {0, 0, 200, 100}, &list.GetTransform());
    int clicks = 0;
    cell.OnClick().Subscribe([&](const Unit&) { ++clicks; });

    driver.Drag({50, 50}, {50, 90}, 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"List:begin@50,70", "List:drag@50,70",
                                             "List:drag@50,90", "List:end@50,90"}));
}

TEST_F(PointerRoutingTest, DelayedReadersSeeThePointersLatestPosition) {
    Image& area = AddImage("Area", {0, 0, 720, 1280});
    PointerEventData press;
    PointerEventStreams::Of(area.GetGameObject())
        .OnPointerDownAsObservable()
        .Take(1)
        .Subscribe([&](const PointerEventData& e) { press = e; });
    driver.Press({200, 300}).Step();
    driver.Move({260, 300}).Step();
    EXPECT_EQ(press.position, glm::vec2(200, 300));
    EXPECT_EQ(press.CurrentPosition(), glm::vec2(260, 300));
    driver.Release({270, 310}).Step();
    driver.Press({0, 0}).Step();  // a new press is a new pointer record
    EXPECT_EQ(press.CurrentPosition(), glm::vec2(270, 310));
}

TEST_F(PointerRoutingTest, DestroyedTargetsAreSkippedAndStreamsComplete) {
    Image& a = AddImage("A", {0, 0, 100, 100});
    Record(a);
    bool completed = false;
    PointerEventStreams::Of(a.GetGameObject())
        .OnPointerUpAsObservable()
        .Subscribe([](const PointerEventData&) {}, {}, [&] { completed = true; });
    driver.Press({50, 50}).Step();
    a.GetGameObject().Destroy();
    driver.Step();
    EXPECT_TRUE(completed);
    driver.Release({50, 50}).Step();
    EXPECT_EQ(log, (std::vector<std::string>{"A:down@50,50"}));
}

}  // namespace
}  // namespace engine
