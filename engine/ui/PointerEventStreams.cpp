/*
 * Finds or adds an object's streams component, and completes all six subjects when that component
 * is destroyed, so subscribers learn that nothing more follows.
 */
#include "engine/ui/PointerEventStreams.h"

#include "engine/core/GameObject.h"

namespace engine {

PointerEventStreams& PointerEventStreams::Of(GameObject& object) {
    if (auto* existing = object.GetComponent<PointerEventStreams>()) {
        return *existing;
    }
    return *object.AddComponent<PointerEventStreams>();
}

void PointerEventStreams::OnDestroy() {
    for (auto* s : {&down_, &up_, &click_, &beginDrag_, &drag_, &endDrag_}) {
        s->OnCompleted();
    }
}

}  // namespace engine
