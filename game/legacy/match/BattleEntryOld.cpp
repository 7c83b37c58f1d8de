/*
 * Brings characters into the battle scene and passes them to the screen. Awake listens for the
 * channel join; a successful join picks a start position and sends the creation call with it.
 * RegisterCreationCalls must have prepared the client, since its handler routes such calls to the
 * live entry's MakeCharacter. That method checks the call, builds and activates the character and
 * queues it in unbound_, which BindToScreen empties as soon as a presenter exists, retried from
 * Update until then.
 */
#include "game/legacy/match/BattleEntryOld.h"

#include "game/legacy/character/CharacterOld.h"
#include "game/legacy/match/OldRoomProtocol.h"
#include "game/legacy/match/StageManagerOld.h"
#include "game/legacy/screen/BattlePresenterOld.h"
#include "game/legacy/screen/UIManager.h"

#include "game/online/RealtimeArgs.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkService.h"
#include "engine/net/session/NetworkView.h"

namespace game {
namespace {

using engine::Debug;

engine::RealtimeClient& Client() {
    return engine::NetworkService::Current().Client();
}

// Looked up at the time of the call instead of captured at registration, because the registration
// sits on the client and isn't tied to one scene's entry.
BattleEntryOld* LiveEntry() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->FindFirstObjectOfType<BattleEntryOld>() : nullptr;
}

}  // namespace

void BattleEntryOld::RegisterCreationCalls(engine::RealtimeClient& client) {
    client.RegisterCreation(OldRoomProtocol::kMakeCharacterCall,
                            [](engine::NetworkObject network, const std::string& path,
                               const engine::RealtimeValues& args) {
                                if (BattleEntryOld* entry = LiveEntry()) {
                                    entry->MakeCharacter(std::move(network), path, args);
                                } else {
                                    Debug::LogError("!! refused creation of '{0}': no battle scene",
                                                    path);
                                }
                            });
}

void BattleEntryOld::Awake() {
    engine::Ref<BattleEntryOld> self(this);
    engine::RealtimeListener listener;
    listener.onJoin = [self](engine::ChannelId id, bool success, const std::string& message) {
        // The listener holds a Ref and tests it, so a join reported after this entry is gone does
        // nothing.
        if (self) {
            self->OnJoinedChannel(id, success, message);
        }
    };
    listenerId_ = Client().AddListener(std::move(listener));
    listening_ = true;
}

void BattleEntryOld::Update() {
    if (!unbound_.empty()) {
        BindToScreen();
    }
}

void BattleEntryOld::BindToScreen() {
    UIManager* ui = UIManager::I();
    BattlePresenterOld* presenter = ui ? ui->Presenter() : nullptr;
    if (!presenter) {
        // Leaves the queue untouched, so Update tries again on the next frame.
        return;
    }
    // The queue is emptied before binding, so each entry is handed over once and a character
    // queued during the loop can't disturb the vector being walked. Characters destroyed while
    // waiting are skipped.
    const std::vector<engine::Ref<CharacterOld>> waiting = std::move(unbound_);
    unbound_.clear();
    for (const engine::Ref<CharacterOld>& chara : waiting) {
        if (chara) {
            presenter->BindOwner(*chara);
        }
    }
}

void BattleEntryOld::OnDestroy() {
    // The id starts at 0, which doesn't tell whether a listener exists; the flag does, and it
    // keeps a repeated call from removing twice.
    if (listening_) {
        Client().RemoveListener(listenerId_);
        listening_ = false;
    }
}

void BattleEntryOld::OnJoinedChannel(engine::ChannelId id, bool success,
                                     const std::string& message) {
    Debug::Log("== Joined channel (battle) #{0} {1} {2}", id, success, message);
    if (!success) {
        return;
    }
    const StageManagerOld* stage = StageManagerOld::I();
    // A missing stage and a stage without a usable start both end up as no position, and then no
    // character is requested.
    const std::optional<glm::vec3> start = stage ? stage->RandomStartPosition() : std::nullopt;
    if (!start) {
        Debug::LogError("!! no start position to join channel #{0} with", id);
        return;
    }
    // The position travels as the first argument, the one MakeCharacter reads back as args[0].
    Client().CreateObject(id, OldRoomProtocol::kMakeCharacterCall,
                          OldRoomProtocol::kCharacterTemplate, false,
                          {RealtimeArgs::ToValue(*start)});
}

engine::GameObject* BattleEntryOld::MakeCharacter(engine::NetworkObject network,
                                                  const std::string& path,
                                                  const engine::RealtimeValues& args) {
    Debug::Log("== MakeCharacterOld : ownerId {0}", network.OwnerId());
    // The path comes from a peer: only the one character template is built.
    if (path != OldRoomProtocol::kCharacterTemplate) {
        Debug::LogError("!! refused creation of '{0}': not the character template", path);
        return nullptr;
    }
    auto prefab = engine::Resources::Load<engine::Prefab>(path);
    if (!prefab) {
        Debug::LogError("!! refused creation of '{0}': no such template", path);
        return nullptr;
    }
    std::optional<glm::vec3> position;
    if (!args.empty()) {
        position = RealtimeArgs::Vector(args[0], CharacterOld::kWorldLimit);
    }
    // An absent or rejected position isn't a reason to refuse: the character is still built and
    // stays where the template puts it.
    if (!position) {
        Debug::LogWarning("!! '{0}' came with no usable position", path);
    }
    engine::GameObject* made = engine::Instantiate(*prefab);
    // Checked before the network identity is attached, so a template without a character is
    // removed again and never takes over the identity.
    if (!made || !made->GetComponent<CharacterOld>()) {
        Debug::LogError("!! refused creation of '{0}': the template has no character", path);
        if (made) {
            engine::Engine::Current().DestroyImmediate(*made);
        }
        return nullptr;
    }
    // The template rests inactive, so the character wakes up with its network identity.
    made->SetActive(false);
    engine::NetworkService::Current().Attach(*made, std::move(network));
    // Placed before activation, so the character doesn't wake up at the template's position when
    // the call brought a usable one.
    if (position) {
        made->GetTransform().SetPosition(*position);
    }
    made->SetActive(true);
    // Goes through the queue even if the presenter is ready; the call below then empties it at
    // once.
    unbound_.emplace_back(made->GetComponent<CharacterOld>());
    BindToScreen();
    return made;
}

}  // namespace game
