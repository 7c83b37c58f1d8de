// Feeds a run of requests from four players to the real lobby, as the server's message handler
// would, with players leaving and replays pumped between them. Every frame the lobby hands out
// must fit the frame cap and decode again; nothing may throw.
//
// Input: records of [u8 control][u16 length][length bytes of message body]. The control byte's
// low two bits pick the sender (players 1 to 4); bit 2 removes the sender after its request;
// bit 3 lets every player's send queue drain, so replays move on.
#include "services/realtime/Lobby.h"

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace services::realtime;

class CheckingOutbox : public Outbox {
public:
    void Send(PlayerId to, const Frame& frame) override {
        if (frame->size() < kFrameHeader || frame->size() - kFrameHeader > kMaxFrameBody)
            std::abort();
        if (!DecodeBody(std::span<const std::uint8_t>(*frame).subspan(kFrameHeader)).message)
            std::abort();
        queued_[to % 8] += frame->size();
    }
    std::size_t Queued(PlayerId to) const override { return queued_[to % 8]; }
    void Overflow(PlayerId) override {}
    void Drain() { queued_.fill(0); }

private:
    std::array<std::size_t, 8> queued_{};
};

}  // namespace

// The lobby logs every join and refusal; a fuzz run would spend its time printing them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckingOutbox outbox;
    Quotas quotas;
    quotas.objectsPerClient = 8;
    quotas.storedBytesPerClient = 64 * 1024;
    quotas.persistentChannelsPerClient = 2;
    Lobby lobby(outbox, quotas);
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t control = data[at];
        const std::size_t length = data[at + 1] | (data[at + 2] << 8);
        at += 3;
        const std::size_t take = std::min(length, size - at);
        const PlayerId sender = 1 + (control & 3);
        auto decoded = DecodeBody({data + at, take});
        at += take;
        if (decoded.message)
            lobby.Handle(sender, *decoded.message);
        if (control & 4)
            lobby.RemovePlayer(sender);
        if (control & 8) {
            outbox.Drain();
            for (PlayerId p = 1; p <= 4; ++p)
                lobby.Pump(p);
        }
    }
    // What persists must come back whole through a save.
    CheckingOutbox other;
    Lobby restored(other, quotas);
    restored.Restore(lobby.PersistentChannels());
    return 0;
}
