#pragma once

#include "engine/async/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/rx/Rx.h"
#include "game/core/SceneSingleton.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct SoundInfo {
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    float delay = 0.0f;  // seconds before the music starts; not used for ambience

    static void Describe(engine::FieldList<SoundInfo>& f) {
        f.Field("clip", &SoundInfo::clip)
            .Field("volume", &SoundInfo::volume)
            .Field("delay", &SoundInfo::delay);
    }
};

// A channel's level (0..1) and mute switch.
struct VolumeInfo {
    engine::ReactiveProperty<float> volume{1.0f};
    engine::ReactiveProperty<bool> mute{false};
};

// Music, effects and ambience over the mixer's "BGM", "SE" and "Env" groups, and the saved
// master volume. The sources live on one object kept through scene loads (so music plays on
// through the transit scene); each scene that makes sound has its own manager with its own
// lists, which starts that scene's music.
class SoundManager : public SceneSingleton<SoundManager> {
public:
    static constexpr int kEffectSources = 10;
    static constexpr const char* kMasterVolumeKey = "MasterVolume";
    static constexpr float kDefaultMasterVolume = 0.8f;

    std::shared_ptr<engine::AudioMixer> mixer;
    std::vector<SoundInfo> bgmList;
    std::vector<SoundInfo> envList;
    VolumeInfo bgmVolumeInfo;
    VolumeInfo seVolumeInfo;
    VolumeInfo envVolumeInfo;
    int bgmIndex = 0;  // negative: a random entry on every change

    // -80 dB at or below 0, else -40 dB + 40 dB × level (level limited to 1).
    static float LevelToDecibels(float level);

    // Plays "Sounds/SE/<name>" once, from the shared pool or from a source on `target`; none
    // (with an error line) when the clip is missing or all ten pool sources are busy.
    engine::AudioSource* PlaySE(const std::string& name, float volume = 1.0f,
                                engine::GameObject* target = nullptr);
    engine::Task<engine::AudioSource*> PlaySE(float delay, std::string name, float volume = 1.0f,
                                              engine::GameObject* target = nullptr);
    void PlaySE_BtnTap() { PlaySE("ifx_btn_tap"); }
    void PlaySE_BtnCancel() { PlaySE("ifx_btn_cancel"); }
    // Changes the music: this scene's entry, or the clip "Sounds/BGM/<name>" at its volume.
    void PlayBGM(std::optional<std::string> name = std::nullopt);
    static void StopBGM();
    static bool IsBgmPlaying();

    static float GetSavedMasterVolume();
    void SetMasterVolume(float level);

    // The shared sources (for tests and tools).
    static engine::AudioSource* BgmSource();
    static std::vector<engine::AudioSource*> SeSources();
    static std::vector<engine::AudioSource*> EnvSources();

    const SoundInfo* CurrentBgm() const {
        return currentBgm_ < 0 ? nullptr : &bgmList[currentBgm_];
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Shared;
    static Shared& Sources();
    static engine::AudioSource* AddSource(engine::GameObject& object);

    engine::Task<> ChangeBgm(std::optional<std::string> name);
    void StartAmbience();
    void BindVolumeInfos();
    std::shared_ptr<engine::AudioClip> EffectClip(const std::string& name);

    int currentBgm_ = -1;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> clipCache_;
    std::vector<engine::Ref<engine::AudioSource>> ambience_;
};

}  // namespace game
