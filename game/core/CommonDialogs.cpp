/*
 * Builds the scene's dialog object on demand and turns a button click into the caller's callback
 * followed by hiding the dialog. I() instantiates the template once and keeps a reference that
 * later calls reuse. Both Open methods find the buttons, hide the dialog, set its texts, show it,
 * and then pass the click streams to Accept. Showing must come before Accept, because its
 * subscriptions end when the dialog is deactivated.
 */
#include "game/core/CommonDialogs.h"

#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AssetLoader.h"

#include <stdexcept>

namespace game {

// The reference tests false before the first use and again once the object is gone, which is what
// makes I() build a new one.
engine::Ref<CommonDialogs>& CommonDialogs::Instance() {
    static engine::Ref<CommonDialogs> instance;
    return instance;
}

CommonDialogs& CommonDialogs::I() {
    if (!Instance()) {
        // Passing true takes the template from the packaged resources even when useResources is
        // cleared, so dialogs need no downloaded bundle.
        auto prefab = AssetLoader::Load<engine::Prefab>(kResourcePath, true);
        if (!prefab) {
            throw std::runtime_error(std::string("no dialog template at ") + kResourcePath);
        }
        engine::GameObject* object = engine::Instantiate(*prefab);
        auto* dialogs = object->GetComponent<CommonDialogs>();
        if (!dialogs) {
            // The object is already instantiated here, so without this each failed call would
            // leave another copy behind.
            object->Destroy();
            throw std::runtime_error(std::string(kResourcePath) + " holds no CommonDialogs");
        }
        Instance() = engine::Ref<CommonDialogs>(dialogs);
    }
    return *Instance();
}

void CommonDialogs::Awake() {
    // Either reference may be empty; the matching Open method reports that when it is called.
    for (auto* dialog : {oneButtonDialog.Get(), confirmationDialog.Get()}) {
        if (dialog) {
            dialog->GetGameObject().SetActive(false);
        }
    }
}

void CommonDialogs::SetTexts(ObjectReferences& dialog, const std::string& caption,
                             const std::string& body) {
    auto* captionLabel = dialog.TakeComponent<engine::Text>("Label caption");
    auto* bodyLabel = dialog.TakeComponent<engine::Text>("Label body");
    if (!caption.empty() && captionLabel) {
        captionLabel->SetText(caption);
    }
    if (!body.empty() && bodyLabel) {
        bodyLabel->SetText(body);
    }
}

void CommonDialogs::Accept(ObjectReferences& dialog, engine::Observable<engine::Unit> clicks,
                           std::function<void()> action) {
    engine::Ref<ObjectReferences> shown(&dialog);
    engine::TakeUntilDisable(clicks, dialog.GetLifetime())
        .ThrottleFirstFrame(kClickThrottleFrames)
        .Subscribe([shown, action](const engine::Unit&) {
            if (action) {
                action();
            }
            // The action may have destroyed the dialog, for example by leaving the scene, so the
            // reference is tested again before hiding.
            if (shown) {
                shown->GetGameObject().SetActive(false);
            }
        })
        .AddTo(dialog);
}

namespace {

engine::Observable<engine::Unit> Clicks(ObjectReferences& dialog, const char* name) {
    auto* button = dialog.TakeComponent<engine::Button>(name);
    if (!button) {
        throw std::runtime_error(std::string("the dialog part '") + name + "' is not a button");
    }
    return button->OnClick();
}

}  // namespace

void CommonDialogs::OpenOneButtonDialog(const std::string& caption, const std::string& body,
                                        std::function<void()> onClose) {
    if (!oneButtonDialog) {
        throw std::runtime_error("the dialog template has no one-button dialog");
    }
    ObjectReferences& dialog = *oneButtonDialog;
    // Both buttons are resolved before anything changes, so a missing one throws while the dialog
    // is still as it was.
    auto ok = Clicks(dialog, "Button Ok");
    auto back = Clicks(dialog, "CloseButton Back");
    // Opening again while shown replaces the earlier callbacks: hiding ends their clicks.
    dialog.GetGameObject().SetActive(false);
    SetTexts(dialog, caption, body);
    dialog.GetGameObject().SetActive(true);
    Accept(dialog, ok.Merge(back), std::move(onClose));
}

void CommonDialogs::OpenConfirmationDialog(const std::string& caption, const std::string& body,
                                           std::function<void()> onYes,
                                           std::function<void()> onNo) {
    if (!confirmationDialog) {
        throw std::runtime_error("the dialog template has no confirmation dialog");
    }
    ObjectReferences& dialog = *confirmationDialog;
    auto yes = Clicks(dialog, "Button Yes");
    auto no = Clicks(dialog, "Button No");
    auto back = Clicks(dialog, "CloseButton Back");
    dialog.GetGameObject().SetActive(false);
    SetTexts(dialog, caption, body);
    dialog.GetGameObject().SetActive(true);
    // Yes and no are separate subscriptions; the first answer hides the dialog, which ends both.
    Accept(dialog, yes, std::move(onYes));
    Accept(dialog, no.Merge(back), std::move(onNo));
}

}  // namespace game
