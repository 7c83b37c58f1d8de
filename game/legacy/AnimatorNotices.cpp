/*
 * Turns an animator's state listeners into streams of state names. Both public functions go
 * through StateNotices, which adds a listener per subscription and removes it on disposal.
 */
#include "game/legacy/AnimatorNotices.h"

#include "engine/core/Ref.h"
#include "engine/rx/Disposable.h"

namespace game {
namespace {

engine::Observable<std::string> StateNotices(engine::AnimatorComponent& animator, bool enter) {
    engine::Ref<engine::AnimatorComponent> ref(&animator);
    return engine::Observable<std::string>(
        [ref, enter](engine::ObserverPtr<std::string> down) -> engine::Disposable {
            // Resolved at subscription time, which may be long after the stream was made. Without
            // a runtime the subscriber gets an empty Disposable and hears nothing, even if a
            // runtime appears later.
            engine::Animator* runtime = ref ? ref->Runtime() : nullptr;
            if (!runtime) {
                return {};
            }
            auto deliver = [down](const std::string& name) { down->OnNext(name); };
            const std::size_t id = enter ? runtime->AddStateEnterListener(deliver)
                                         : runtime->AddStateExitListener(deliver);
            return engine::Disposable::Create([ref, id] {
                // Disposal can come after the animator has gone, when there is no listener left to
                // remove.
                if (ref && ref->Runtime()) {
                    ref->Runtime()->RemoveListener(id);
                }
            });
        });
}

}  // namespace

engine::Observable<std::string> OnStateEnterAsObservable(engine::AnimatorComponent& animator) {
    return StateNotices(animator, true);
}

engine::Observable<std::string> OnStateExitAsObservable(engine::AnimatorComponent& animator) {
    return StateNotices(animator, false);
}

}  // namespace game
