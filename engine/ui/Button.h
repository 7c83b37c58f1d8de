#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A clickable element: a press and a release over it (or a programmatic Click) while it is
// interactable. Its graphic (an Image on the same object or below) takes the pointer hit.
class Button : public Component, public IPointerClickHandler {
public:
    bool interactable = true;

    // Every accepted click. Completes when the button is destroyed.
    Observable<Unit> OnClick() const { return clicks_.AsObservable(); }
    // Lets a click through, then none during the `frames` rendered frames that follow.
    Observable<Unit> OnClickThrottled(int frames) const {
        return OnClick().ThrottleFirstFrame(frames);
    }

    // Interactable, active and enabled, and every enclosing canvas group interactable.
    bool IsInteractable() const;
    // Clicks as a player would; false (and nothing sent) when not interactable.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;

public:
    void OnDestroy() override { clicks_.OnCompleted(); }

private:
    Subject<Unit> clicks_;
};

}  // namespace engine
