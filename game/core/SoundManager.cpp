/*
 * Plays music, effects and ambience through audio sources that outlive the scene managers using
 * them. The first Awake builds the shared object and its sources; a later manager that finds the
 * object alive reuses them. Start then begins the music, fades the ambience in, binds the volume
 * settings and applies the saved master volume. Effects go to an idle pooled source or to one on a
 * given object, with clips cached per manager. The sources are held by Refs that can become empty,
 * so they are tested before use.
 */
#include "game/core/SoundManager.h"

#include "engine/async/Async.h"
#include "engine/base/Time.h"
#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/data/Prefs.h"
#include "game/core/AssetLoader.h"
#include "game/core/CommonExtensions.h"

#include <algorithm>
#include <cmath>

namespace game {

// State common to all managers. `targets` lists the sources PlaySE has used on other objects, so
// that the effects mute reaches them too; those objects may be destroyed at any time and leave
// empty Refs behind.
struct SoundManager::Shared {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::AudioSource> bgm;
    std::vector<engine::Ref<engine::AudioSource>> se;
    std::vector<engine::Ref<engine::AudioSource>> env;
    std::vector<engine::Ref<engine::AudioSource>> targets;
    std::shared_ptr<engine::AudioMixerGroup> bgmGroup, seGroup, envGroup;
};

SoundManager::Shared& SoundManager::Sources() {
    static Shared shared;
    return shared;
}

namespace {

// Gives null for a missing mixer or an unmatched name; that null is then handed to the sources as
// their output. With several matches the first one counts.
std::shared_ptr<engine::AudioMixerGroup> FirstGroup(engine::AudioMixer* mixer, const char* name) {
    if (!mixer) {
        return nullptr;
    }
    auto groups = mixer->FindMatchingGroups(name);
    return groups.empty() ? nullptr : groups.front();
}

// Passes over empty Refs, so callers need not prune a list before using it.
template <class F>
void ForEach(const std::vector<engine::Ref<engine::AudioSource>>& sources, F f) {
    for (const auto& s : sources) {
        if (s) {
            f(*s);
        }
    }
}

}  // namespace

float SoundManager::LevelToDecibels(float level) {
    // Only the upper end is clamped: 0.8 gives -40 + 32 = -8 dB and 0.5 gives -20 dB. Levels just
    // above 0 come out near -40 dB, and 0 itself drops straight to the silent value.
    level = std::min(level, 1.0f);
    return level > 0.0f ? -40.0f + 40.0f * level : engine::AudioMixer::kSilentDb;
}

engine::AudioSource* SoundManager::AddSource(engine::GameObject& object) {
    auto* source = object.AddComponent<engine::AudioSource>();
    // Keeps a new source quiet until the caller has given it a clip, a group and a volume and
    // calls Play.
    source->playOnAwake = false;
    return source;
}

void SoundManager::Awake() {
    SceneSingleton::Awake();
    Shared& shared = Sources();
    // A living object means an earlier manager did the set-up. Its mixer groups stay in use, even
    // if this manager refers to another mixer.
    if (shared.object) {
        return;
    }
    // Clears Refs left over from a destroyed object; without this the appends below would land
    // behind dead entries, and the pool would exceed kEffectSources.
    shared = Shared{};
    engine::GameObject* object = engine::GameObject::Create("AudioSourcesObject");
    engine::GameObject::DontDestroyOnLoad(*object);
    shared.object = engine::Ref<engine::GameObject>(object);
    shared.bgm = engine::Ref<engine::AudioSource>(AddSource(*object));
    for (int i = 0; i < kEffectSources; ++i) {
        shared.se.emplace_back(AddSource(*object));
    }
    shared.env.emplace_back(AddSource(*object));
    shared.bgmGroup = FirstGroup(mixer.get(), "BGM");
    shared.seGroup = FirstGroup(mixer.get(), "SE");
    shared.envGroup = FirstGroup(mixer.get(), "Env");
}

void SoundManager::Start() {
    PlayBGM();
    StartAmbience();
    BindVolumeInfos();
    SetMasterVolume(GetSavedMasterVolume());
}

void SoundManager::OnDestroy() {
    SceneSingleton::OnDestroy();
    // The sources live on after this manager, so the ambience it started would play into the next
    // scene. The music is deliberately not stopped here.
    ForEach(ambience_, [](engine::AudioSource& s) { s.Stop(); });
}

void SoundManager::PlayBGM(std::optional<std::string> name) {
    ChangeBgm(std::move(name)).Forget();
}

engine::Task<> SoundManager::ChangeBgm(std::optional<std::string> name) {
    // A negative bgmIndex draws a random entry, and subtracting the start of the list turns its
    // address back into an index. This needs RandomElement to return a reference into bgmList, not
    // a copy.
    const int index =
        bgmIndex < 0 ? static_cast<int>(&CommonExtensions::RandomElement(bgmList) - bgmList.data())
                     : bgmIndex;
    // Copied, so the delay and volume do not depend on the list during the wait. The entry
    // supplies both even when a name replaces its clip, and at() throws if the index is past the
    // end.
    const SoundInfo entry = bgmList.at(static_cast<std::size_t>(index));
    currentBgm_ = index;
    std::shared_ptr<engine::AudioClip> clip = entry.clip;
    if (name) {
        clip = AssetLoader::Load<engine::AudioClip>("Sounds/BGM/" + *name);
        // Leaves before the source is touched, so the music already playing goes on.
        if (!clip) {
            engine::Debug::LogError("Could not find bgm : {0}", *name);
            co_return;
        }
    }
    Shared& shared = Sources();
    if (!shared.bgm) {
        co_return;
    }
    if (shared.bgm->IsPlaying()) {
        shared.bgm->Stop();
    }
    shared.bgm->SetClip(clip);
    shared.bgm->SetOutput(shared.bgmGroup);
    shared.bgm->SetVolume(entry.volume);
    shared.bgm->SetLoop(true);
    if (entry.delay > 0.0f) {
        // The delay is cut to whole milliseconds: 1.2345 s becomes 1234 and waits 1.234 s.
        const int milliseconds = static_cast<int>(entry.delay * 1000.0f);
        co_await engine::Wait::Seconds(milliseconds / 1000.0);
    }
    // Checked again because the source can be destroyed during the wait.
    if (shared.bgm) {
        shared.bgm->Play();
    }
}

void SoundManager::StopBGM() {
    if (Sources().bgm) {
        Sources().bgm->Stop();
    }
}

bool SoundManager::IsBgmPlaying() {
    return Sources().bgm && Sources().bgm->IsPlaying();
}

void SoundManager::StartAmbience() {
    Shared& shared = Sources();
    if (!shared.object) {
        return;
    }
    for (std::size_t i = 0; i < envList.size(); ++i) {
        // Awake creates a single ambience source, so a second entry is the first to grow the list.
        // Added sources stay on the kept object for later scenes, and a slot whose source is gone
        // is refilled in place.
        if (i >= shared.env.size() || !shared.env[i]) {
            shared.env.resize(std::max(shared.env.size(), i + 1));
            shared.env[i] = engine::Ref<engine::AudioSource>(AddSource(*shared.object));
        }
        engine::Ref<engine::AudioSource> source = shared.env[i];
        const float target = envList[i].volume;
        source->SetClip(envList[i].clip);
        source->SetOutput(shared.envGroup);
        source->SetVolume(0.0f);
        source->SetLoop(true);
        source->Play();
        ambience_.push_back(source);
        auto level = std::make_shared<float>(0.0f);
        // The callback has to dispose its own subscription but is built before that subscription
        // exists, so both share a handle that is filled once Subscribe returns. Adding it to this
        // manager also ends a fade still under way when the manager goes.
        auto fade = std::make_shared<engine::Disposable>();
        *fade = engine::Rx::EveryUpdate()
                    .Subscribe([source, target, level, fade](const std::int64_t&) {
                        if (!source) {
                            fade->Dispose();
                            return;
                        }
                        *level += 0.3f * engine::Time::DeltaTime();
                        // The level climbs by 0.3 per second and ends exactly on the target, so an
                        // entry with volume 0.6 takes about two seconds.
                        if (*level >= target) {
                            source->SetVolume(target);
                            fade->Dispose();
                            return;
                        }
                        source->SetVolume(*level);
                    })
                    .AddTo(*this);
    }
}

void SoundManager::BindVolumeInfos() {
    // Captured by reference in the mute callbacks below; the object is a function-local static, so
    // the reference outlives this manager's subscriptions.
    Shared& shared = Sources();
    // Levels go to a mixer parameter and mutes go straight to the sources, so muting a channel
    // leaves its level untouched.
    auto bind = [this](VolumeInfo& info, const char* parameter, auto muteSources) {
        CommonExtensions::HookError<float>(info.volume.AsObservable())
            .Subscribe([this, parameter](const float& level) {
                if (mixer) {
                    mixer->SetFloat(parameter, LevelToDecibels(level));
                }
            })
            .AddTo(*this);
        CommonExtensions::HookError<bool>(info.mute.AsObservable())
            .Subscribe([muteSources](const bool& mute) { muteSources(mute); })
            .AddTo(*this);
    };
    bind(bgmVolumeInfo, "BGMVolume", [&shared](bool mute) {
        if (shared.bgm) {
            shared.bgm->SetMute(mute);
        }
    });
    bind(envVolumeInfo, "EnvVolume", [&shared](bool mute) {
        ForEach(shared.env, [mute](engine::AudioSource& s) { s.SetMute(mute); });
    });
    bind(seVolumeInfo, "SEVolume", [&shared](bool mute) {
        ForEach(shared.se, [mute](engine::AudioSource& s) { s.SetMute(mute); });
        ForEach(shared.targets, [mute](engine::AudioSource& s) { s.SetMute(mute); });
    });
}

float SoundManager::GetSavedMasterVolume() {
    return engine::Prefs::GetFloat(kMasterVolumeKey, kDefaultMasterVolume);
}

void SoundManager::SetMasterVolume(float level) {
    // Limited before both uses, so the stored value never exceeds 1. It is saved even without a
    // mixer.
    level = std::min(level, 1.0f);
    if (mixer) {
        mixer->SetFloat(kMasterVolumeKey, LevelToDecibels(level));
    }
    engine::Prefs::SetFloat(kMasterVolumeKey, level);
}

std::shared_ptr<engine::AudioClip> SoundManager::EffectClip(const std::string& name) {
    const auto it = clipCache_.find(name);
    if (it != clipCache_.end()) {
        return it->second;
    }
    auto clip = AssetLoader::Load<engine::AudioClip>("Sounds/SE/" + name);
    // A failed load is cached as null too, so a wrong name is looked up once per manager while
    // PlaySE still logs it on each call.
    clipCache_.emplace(name, clip);
    return clip;
}

engine::AudioSource* SoundManager::PlaySE(const std::string& name, float volume,
                                          engine::GameObject* target) {
    auto clip = EffectClip(name);
    if (!clip) {
        engine::Debug::LogError("Could not find se : {0}", name);
        return nullptr;
    }
    Shared& shared = Sources();
    engine::AudioSource* source = nullptr;
    if (target) {
        for (auto* candidate : target->GetComponents<engine::AudioSource>()) {
            // A busy source also qualifies if its clip has this name, so repeating an effect on
            // one object restarts it instead of layering copies.
            if (!candidate->IsPlaying() || (candidate->clip && candidate->clip->Name() == name)) {
                source = candidate;
                break;
            }
        }
        if (!source) {
            source = AddSource(*target);
        }
        // Dropping empty Refs first keeps the list from growing with destroyed targets; the search
        // after it keeps each source listed once.
        std::erase_if(shared.targets, [](const auto& s) { return !s; });
        if (std::find(shared.targets.begin(), shared.targets.end(), source) ==
            shared.targets.end()) {
            shared.targets.emplace_back(source);
        }
    } else {
        // Unlike a target's source, a pooled one is never cut off: busy sources are passed over.
        for (const auto& candidate : shared.se) {
            if (candidate && !candidate->IsPlaying()) {
                source = candidate.Get();
                break;
            }
        }
        if (!source) {
            engine::Debug::LogError("Not available an audio resource in ready.");
            return nullptr;
        }
    }
    // Only a target's source can still be playing here, since the pool branch accepts idle ones
    // alone.
    if (source->IsPlaying()) {
        source->Stop();
    }
    // Everything is set anew, because the source may carry settings from an earlier effect or from
    // the target's own use of it.
    source->SetEnabled(true);
    source->SetClip(clip);
    source->SetLoop(false);
    source->SetOutput(shared.seGroup);
    source->SetVolume(volume);
    source->Play();
    return source;
}

engine::Task<engine::AudioSource*> SoundManager::PlaySE(float delay, std::string name, float volume,
                                                        engine::GameObject* target) {
    const engine::Ref<engine::GameObject> targetRef(target);
    co_await engine::Wait::Seconds(delay);
    // The raw pointer is only compared with null after the wait, to tell a lost target from none
    // given. Without this test, the effect of a destroyed target would play from the shared pool.
    if (target && !targetRef) {
        co_return nullptr;
    }
    co_return PlaySE(name, volume, targetRef.Get());
}

engine::AudioSource* SoundManager::BgmSource() {
    return Sources().bgm.Get();
}

std::vector<engine::AudioSource*> SoundManager::SeSources() {
    // Slots are not filtered, so each position matches the shared list and a lost source shows up
    // as null.
    std::vector<engine::AudioSource*> out;
    for (const auto& s : Sources().se) {
        out.push_back(s.Get());
    }
    return out;
}

std::vector<engine::AudioSource*> SoundManager::EnvSources() {
    std::vector<engine::AudioSource*> out;
    for (const auto& s : Sources().env) {
        out.push_back(s.Get());
    }
    return out;
}

}  // namespace game
