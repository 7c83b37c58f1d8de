/*
 * Sets the image to its starting look at once, then animates it through one sequence stored in a
 * slot that the caller owns.
 */
#include "game/battle/presentation/ImageFlash.h"

#include "game/battle/presentation/LinkedTweens.h"

#include "engine/ui/Image.h"

namespace game {

void ImageFlash::FlashImage(engine::Image& image, engine::SequencePtr& slot) {
    engine::GameObject& object = image.GetGameObject();
    object.GetTransform().SetLocalScale(glm::vec3(1.0f));
    image.color = {1.0f, 1.0f, 1.0f, kStartAlpha};
    // The slot is empty before the first flash. Later, killing the old sequence keeps two from
    // writing the same scale and colour.
    if (slot) {
        slot->Kill();
    }
    slot = engine::Tweens::NewSequence();
    slot->Append(LinkedTweens::LocalScale(object, glm::vec3(kEndScale), kSeconds));
    slot->Join(LinkedTweens::Color(image, {1.0f, 1.0f, 1.0f, 0.0f}, kSeconds));
    slot->SetEase(engine::Ease::OutCubic);
    const engine::Ref<engine::Image> ref(&image);
    slot->SetLink([ref] { return static_cast<bool>(ref); });
}

}  // namespace game
