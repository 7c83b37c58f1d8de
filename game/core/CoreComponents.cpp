/*
 * Fills the component registry with the types that documents may name, pairing each type and field
 * name with its C++ class and member. The engine's groups and the screen components are delegated
 * to their own functions, and the core's classes follow one by one. The strings are the contract
 * with the documents: changing one breaks the documents that use it, while a C++ member can be
 * renamed freely if its string stays.
 */
#include "game/core/CoreComponents.h"
#include "game/core/ScreenComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/UiSystem.h"
#include "game/core/CommonDialogs.h"
#include "game/core/DevelopmentRegulator.h"
#include "game/core/LocalizedComponents.h"
#include "game/core/ObjectReferences.h"
#include "game/core/PoolManager.h"
#include "game/core/SceneManager.h"
#include "game/core/SmallBehaviours.h"
#include "game/core/SoundManager.h"

namespace game {

// Call this before loading a document that names one of these types, including the template
// CommonDialogs::I() instantiates.
void RegisterCoreComponents() {
    // The engine's types that the core's documents name.
    engine::RegisterAnimComponents();
    engine::RegisterAudioComponents();
    engine::RegisterNavComponents();
    engine::RegisterUiComponents();
    RegisterScreenComponents();

    using engine::ComponentRegistry;
    // Registered by name alone, with no fields for a document to set.
    ComponentRegistry::Register<SceneManager>("SceneManager");
    ComponentRegistry::Register<PoolManager>("PoolManager").Field("pools", &PoolManager::pools);
    ComponentRegistry::Register<DeactivateTimer>("DeactivateTimer")
        .Field("time", &DeactivateTimer::time);
    ComponentRegistry::Register<ObjectReferences>("ObjectReferences")
        .Field("objArr", &ObjectReferences::objArr)
        .Field("takeAllObjectReference", &ObjectReferences::takeAllObjectReference);
    ComponentRegistry::Register<DevelopmentRegulator>("DevelopmentRegulator")
        .Field("common", &DevelopmentRegulator::common)
        .Field("battle", &DevelopmentRegulator::battle);
    // These two fields carry the dialog references from the template; if one is left empty, the
    // matching Open method throws.
    ComponentRegistry::Register<CommonDialogs>("CommonDialogs")
        .Field("oneButtonDialog", &CommonDialogs::oneButtonDialog)
        .Field("confirmationDialog", &CommonDialogs::confirmationDialog);
    ComponentRegistry::Register<LocalizedTextLabel>("LocalizedTextLabel")
        .Field("target", &LocalizedTextLabel::target)
        .Field("fontSize", &LocalizedTextLabel::fontSize)
        .Field("key", &LocalizedTextLabel::key);
    // The text label above binds a key, while this and the sprite renderer bind separate ja and en
    // fields.
    ComponentRegistry::Register<LocalizedImage>("LocalizedImage")
        .Field("target", &LocalizedImage::target)
        .Field("ja", &LocalizedImage::ja)
        .Field("en", &LocalizedImage::en)
        .Field("adjustImageSize", &LocalizedImage::adjustImageSize);
    ComponentRegistry::Register<LocalizedSpriteRenderer>("LocalizedSpriteRenderer")
        .Field("target", &LocalizedSpriteRenderer::target)
        .Field("ja", &LocalizedSpriteRenderer::ja)
        .Field("en", &LocalizedSpriteRenderer::en);
    ComponentRegistry::Register<SoundManager>("SoundManager")
        .Field("mixer", &SoundManager::mixer)
        .Field("bgmList", &SoundManager::bgmList)
        .Field("envList", &SoundManager::envList)
        .Field("bgmIndex", &SoundManager::bgmIndex);
    ComponentRegistry::Register<Spinner>("Spinner").Field("rotateValue", &Spinner::rotateValue);
}

}  // namespace game
