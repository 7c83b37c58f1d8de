#pragma once

#include "engine/core/Component.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;

// The pointer events of one object as streams, for code that prefers subscribing to
// implementing handlers (a full-screen touch area, a touch stick). Each stream completes when
// the component is destroyed.
class PointerEventStreams : public Component,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IPointerClickHandler,
                            public IBeginDragHandler,
                            public IDragHandler,
                            public IEndDragHandler {
public:
    // The object's streams component, added when it has none.
    static PointerEventStreams& Of(GameObject& object);

    Observable<PointerEventData> OnPointerDownAsObservable() const { return down_; }
    Observable<PointerEventData> OnPointerUpAsObservable() const { return up_; }
    Observable<PointerEventData> OnPointerClickAsObservable() const { return click_; }
    Observable<PointerEventData> OnBeginDragAsObservable() const { return beginDrag_; }
    Observable<PointerEventData> OnDragAsObservable() const { return drag_; }
    Observable<PointerEventData> OnEndDragAsObservable() const { return endDrag_; }

    void OnPointerDown(const PointerEventData& e) override { down_.OnNext(e); }
    void OnPointerUp(const PointerEventData& e) override { up_.OnNext(e); }
    void OnPointerClick(const PointerEventData& e) override { click_.OnNext(e); }
    void OnBeginDrag(const PointerEventData& e) override { beginDrag_.OnNext(e); }
    void OnDrag(const PointerEventData& e) override { drag_.OnNext(e); }
    void OnEndDrag(const PointerEventData& e) override { endDrag_.OnNext(e); }

public:
    void OnDestroy() override;

private:
    Subject<PointerEventData> down_, up_, click_, beginDrag_, drag_, endDrag_;
};

}  // namespace engine
