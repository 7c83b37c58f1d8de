#include "game/title/Start2View.h"

#include "game/title/StartEventReceiver.h"
#include "game/title/TitlePresenter.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace game {

Start2View::Start2View() = default;
Start2View::~Start2View() = default;

void Start2View::Awake() {
    presenter_ = std::make_unique<TitlePresenter>(*this);
    engine::Ref<Start2View> self(this);
    pauseListener_ = engine::Application::OnPause([self](bool paused) {
        if (self) {
            self->isPaused.SetValue(paused);
        }
    });
    focusListener_ = engine::Application::OnFocus([self](bool focused) {
        if (self) {
            self->isPaused.SetValue(!focused);
        }
    });
}

void Start2View::Start() {
    presenter_->InitializeTitle();
}

void Start2View::OnDestroy() {
    for (int id : {pauseListener_, focusListener_}) {
        if (id != 0) {
            engine::Application::RemoveListener(id);
        }
    }
}

}  // namespace game
