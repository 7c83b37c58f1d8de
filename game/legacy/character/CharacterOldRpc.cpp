// The character's remote calls: sending to every copy, and the receivers that check who sent
// a call and what it carries before the handler runs.
#include "game/legacy/character/CharacterOld.h"

#include "game/online/RealtimeArgs.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <exception>
#include <limits>

namespace game {

using engine::Debug;
using engine::RealtimeValue;

namespace {

// The rings ('a') are read in full before a call is taken.
constexpr RealtimeCall kCalls[] = {
    {CharacterOld::kSetDestinationCall, "SetDestination", "v"},
    {CharacterOld::kStopMovingCall, "StopMoving", ""},
    {CharacterOld::kThrowBomCall, "ThrowBom", "v"},
    {CharacterOld::kAttackedCall, "Attacked", "iva"},
    {CharacterOld::kReviveCall, "Revive", ""},
    {CharacterOld::kWarpCall, "Warp", "v"},
    {CharacterOld::kReadyBomCall, "ReadyBom", ""},
    {CharacterOld::kLevelUpCall, "LevelUp", "i"},
    {CharacterOld::kRollCall, "Roll", "v"},
    {CharacterOld::kCapturedCall, "Captured", "i"},
    {CharacterOld::kReleasedFromCaptureCall, "ReleasedFromCapture", "vv"},
    {CharacterOld::kScatterRingsCall, "ScatterRings", "a"},
};

// Decides whether the arguments match the call's kinds. Receive indexes and dereferences them
// without further tests, so both ways into it, the local one in Send and the remote one in
// RegisterRemoteCalls, pass through here first.
bool Readable(const RealtimeCall& call, const engine::RealtimeValues& args) {
    if (!RealtimeArgs::Fit(call.kinds, args, CharacterOld::kWorldLimit)) {
        return false;
    }
    for (std::size_t i = 0; call.kinds[i] != '\0'; ++i) {
        // Letters and arguments share an index: for "iva" the 'a' is at 2, so args[2] is parsed as
        // rings. The result is thrown away; Receive parses the value again.
        if (call.kinds[i] == 'a' && !CharacterOld::RingsFromValue(args[i])) {
            return false;
        }
    }
    return true;
}

glm::vec3 Vec(const RealtimeValue& v) {
    // Dereferenced without a test, which holds only because Readable has already checked the same
    // value against the same kWorldLimit.
    return *RealtimeArgs::Vector(v, CharacterOld::kWorldLimit);
}

}  // namespace

// Packs each ring as an array of three in the order id, from, to. RingsFromValue reads the fields
// by position, so the two must change together.
RealtimeValue CharacterOld::RingsToValue(const std::vector<LvupItemInfo>& rings) {
    RealtimeValue::Array records;
    records.reserve(rings.size());
    for (const LvupItemInfo& ring : rings) {
        records.emplace_back(RealtimeValue::Array{RealtimeValue(ring.serialId),
                                                  RealtimeArgs::ToValue(ring.from),
                                                  RealtimeArgs::ToValue(ring.to)});
    }
    return RealtimeValue(std::move(records));
}

// Reads the list as all or nothing: one record of the wrong shape or with a value out of range
// rejects every ring. An empty array is valid and gives an empty list, which is not the same as
// nullopt.
std::optional<std::vector<CharacterOld::LvupItemInfo>> CharacterOld::RingsFromValue(
    const RealtimeValue& value) {
    // The size limit is tested before any record is read, so an overlong list costs no parsing.
    if (!value.IsArray() || value.AsArray().size() > kMaxRingsPerCall) {
        return std::nullopt;
    }
    std::vector<LvupItemInfo> rings;
    for (const RealtimeValue& record : value.AsArray()) {
        if (!record.IsArray() || record.AsArray().size() != 3) {
            return std::nullopt;
        }
        const RealtimeValue::Array& fields = record.AsArray();
        // kRingIdEnd is one past the last id accepted, hence the minus one.
        const auto id = RealtimeArgs::Int(fields[0], kRingIdMin, kRingIdEnd - 1);
        const auto from = RealtimeArgs::Vector(fields[1], kWorldLimit);
        const auto to = RealtimeArgs::Vector(fields[2], kWorldLimit);
        if (!id || !from || !to) {
            return std::nullopt;
        }
        rings.push_back({*id, *from, *to});
    }
    return rings;
}

// Online, the call goes out to all and comes back through the receivers set up in
// RegisterRemoteCalls. Otherwise it runs here at once, before Send returns, so callers must finish
// their own bookkeeping first, as CheckRingPickups does with requestedRingIds.
void CharacterOld::Send(std::uint8_t id, engine::RealtimeValues args) {
    const engine::NetworkView* view = View();
    if (view && view->IsOnline()) {
        view->Rpc(id, engine::RpcTarget::All, std::move(args));
        return;
    }
    const RealtimeCall* call = RealtimeArgs::Find(kCalls, id);
    // The local path keeps the same argument check as the remote one but skips AcceptsCallFrom, as
    // there is no sender to judge.
    if (call && Readable(*call, args)) {
        Receive(id, args);
    }
}

// Hooks every entry of kCalls to one shared receiver that checks the sender, then the arguments,
// then runs the handler. It does nothing while the view is missing or offline, so it has to be
// called once the view is online.
void CharacterOld::RegisterRemoteCalls() {
    const engine::NetworkView* view = View();
    if (!view || !view->IsOnline()) {
        return;
    }
    engine::Ref<CharacterOld> self(this);
    for (const RealtimeCall& call : kCalls) {
        view->OnRpc(call.id,
                    [self, &call](const engine::RpcInfo& info, const engine::RealtimeValues& args) {
                        CharacterOld* chara = self.Get();
                        if (!chara || !chara->AcceptsCallFrom(
                                          call.id, static_cast<std::int32_t>(info.sender))) {
                            return;
                        }
                        if (!Readable(call, args)) {
                            Debug::LogWarning("!! {0}: {1} ({2}) with unreadable arguments dropped",
                                              chara->GetGameObject().Name(), call.name, call.id);
                            return;
                        }
                        chara->Receive(call.id, args);
                    });
    }
}

// Accepts calls from the character's owner, plus a release from the owner of its captor. If player
// 2's character is held by player 3's, a release from 3 passes, while one from 4, or any other
// call from 3, is refused and logged.
bool CharacterOld::AcceptsCallFrom(std::uint8_t id, std::int32_t sender) const {
    const std::int32_t ownerId = OwnerId();
    if (sender == ownerId) {
        return true;
    }
    // A release may also come from the captor's owner: it frees its captives when it is
    // captured itself, and a captive that bombs it.
    if (id == kReleasedFromCaptureCall) {
        // The captor is read at the moment the call arrives; when capturedOpponent is empty, only
        // the owner's release is taken.
        const CharacterOld* captor = capturedOpponent.Get();
        if (captor && sender == captor->OwnerId()) {
            return true;
        }
    }
    const RealtimeCall* shape = RealtimeArgs::Find(kCalls, id);
    Debug::LogWarning("!! {0}: {1} ({2}) from player {3} refused; the character belongs to {4}",
                      GetGameObject().Name(), shape ? shape->name : "call", id, sender, ownerId);
    return false;
}

// Runs the handler for a call id. The arguments must already have passed Readable for that same
// id, because each case takes them by index and type as listed in kCalls; a change to a kinds
// string needs the matching change here.
void CharacterOld::Receive(std::uint8_t id, const engine::RealtimeValues& a) {
    // One faulty call ends only itself.
    try {
        switch (id) {
            case kSetDestinationCall:
                SetDestination(Vec(a[0]));
                break;
            case kStopMovingCall:
                StopMoving();
                break;
            case kThrowBomCall:
                ThrowBom(Vec(a[0]));
                break;
            case kAttackedCall:
                Attacked(a[0].AsInt(), Vec(a[1]), *RingsFromValue(a[2]));
                break;
            case kReviveCall:
                Revive();
                break;
            case kWarpCall:
                Warp(Vec(a[0]));
                break;
            case kReadyBomCall:
                ReadyBom();
                break;
            case kLevelUpCall:
                LevelUp(a[0].AsInt());
                break;
            case kRollCall:
                Roll(Vec(a[0]));
                break;
            case kCapturedCall:
                Captured(a[0].AsInt());
                break;
            case kReleasedFromCaptureCall:
                ReleasedFromCapture(Vec(a[0]), Vec(a[1]));
                break;
            case kScatterRingsCall:
                ScatterRings(*RingsFromValue(a[0]));
                break;
            default:
                // An id with no case is ignored without a message.
                break;
        }
    } catch (const std::exception& e) {
        Debug::LogException(fmt::format("!! {0}: call {1} failed: {2}", GetGameObject().Name(),
                                        static_cast<int>(id), e.what()));
    }
}

}  // namespace game
