#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ObjectReferences.h"

#include <functional>
#include <string>

namespace game {

// The modal one-button and yes/no dialogs, made on first use in a scene from the template
// "Prefabs/Views/CommonDialogs" and gone with the scene. Texts come localized by the caller;
// an empty text leaves what the label showed; opening a shown dialog again replaces its
// callbacks. A click is accepted once per 20 frames; the
// callback runs, then the dialog hides. Closing the yes/no dialog counts as "no".
class CommonDialogs : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Prefabs/Views/CommonDialogs";
    static constexpr int kClickThrottleFrames = 20;

    engine::Ref<ObjectReferences> oneButtonDialog;
    engine::Ref<ObjectReferences> confirmationDialog;

    // The scene's instance, made from the template when there is none. Throws
    // std::runtime_error when the template is missing or holds no CommonDialogs.
    static CommonDialogs& I();

    void OpenOneButtonDialog(const std::string& caption, const std::string& body,
                             std::function<void()> onClose = {});
    void OpenConfirmationDialog(const std::string& caption, const std::string& body,
                                std::function<void()> onYes = {}, std::function<void()> onNo = {});

    void Awake() override;

private:
    static engine::Ref<CommonDialogs>& Instance();
    static void SetTexts(ObjectReferences& dialog, const std::string& caption,
                         const std::string& body);
    void Accept(ObjectReferences& dialog, engine::Observable<engine::Unit> clicks,
                std::function<void()> action);
};

}  // namespace game
