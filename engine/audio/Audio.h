#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace engine {

class AudioSource;

// The audio module's one accessor: the device sources play through (the null device unless a
// host installs another) and the per-frame work. The first source to play hooks the device
// clock and the gain updates into the running engine's frame loop, once per engine.
class Audio {
public:
    static AudioDevice& Device();
    // Replaces the device; every voice of the old one is dropped and sources read as stopped.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The null device when it is the one installed, else none.
    static NullAudioDevice* Null();

    // One frame of audio: source gains follow their groups' parameters, then the device
    // clock moves on by `seconds`. The frame loop calls it; tests without a loop may.
    static void Tick(float seconds);

private:
    friend class AudioSource;
    static void Track(AudioSource& source);
    static void Untrack(AudioSource& source);
    static void AttachToEngine();
};

// Registers the audio component types with the document loader ("AudioSource").
void RegisterAudioComponents();

}  // namespace engine
