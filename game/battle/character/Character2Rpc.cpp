// The character's remote calls: the sending forms that pick the target of each call, and the
// receivers that check who sent a call and what it carries before they run the local form.
#include "game/battle/character/Character2.h"
#include "game/battle/grapple/Scrum.h"
#include "game/battle/match/UnitRegistry.h"
#include "game/online/RealtimeArgs.h"

#include "engine/core/GameObject.h"
#include "engine/data/Log.h"
#include "engine/net/session/NetworkView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace game {

using engine::Debug;
using engine::RealtimeValue;
using engine::RpcTarget;

namespace {

// The letters of `kinds` name the arguments in order, and Receive reads them by position: v as a
// vector, f a float, b a bool, i an integer, s a string. For "vfbb" it takes a[0] as the vector,
// a[1] as the float and a[2] as the bool. A row and its case in Receive must change together,
// since Fit checks against the row alone.
constexpr RealtimeCall Call(CharaRpc id, const char* name, const char* kinds) {
    return {static_cast<std::int32_t>(id), name, kinds};
}

// What each call carries, in order (see RealtimeCall). A position may be anywhere a float
// reaches: only its being finite matters here.
constexpr RealtimeCall kCalls[] = {
    Call(CharaRpc::SetNextMovePosition, "SetNextMovePosition", "vfbb"),
    Call(CharaRpc::Warp, "Warp", "vb"),
    Call(CharaRpc::Repelled, "Repelled", "fb"),
    Call(CharaRpc::ThrownStart, "ThrownStart", "i"),
    Call(CharaRpc::Thrown, "Thrown", "vb"),
    Call(CharaRpc::HoldObject, "HoldObject", "i"),
    Call(CharaRpc::ThrowHoldingObject, "ThrowHoldingObject", "vb"),
    Call(CharaRpc::Lose, "Lose", "b"),
    Call(CharaRpc::Activate, "Activate", "sib"),
    Call(CharaRpc::SendScrumRequest, "SendScrumRequest", "vi"),
    Call(CharaRpc::PushScrum, "PushScrum", "iif"),
    Call(CharaRpc::PushAndRepelled, "PushAndRepelled", "b"),
    Call(CharaRpc::PushDirectAndRepelled, "PushDirectAndRepelled", "ii"),
    Call(CharaRpc::EndScrumAndRepelled, "EndScrumAndRepelled", "bb"),
    Call(CharaRpc::SendOwnPositionToOthers, "SendOwnPositionToOthers", "vb"),
    Call(CharaRpc::Damaged, "Damaged", "b"),
    Call(CharaRpc::GetKibidango, "GetKibidango", "ib"),
};

constexpr float kAnyPosition = std::numeric_limits<float>::max();

// Finds the row of kCalls for an id. AcceptsCallFrom tests the result for null, as an id without a
// row has no name to log.
const RealtimeCall* ShapeOf(CharaRpc id) {
    return RealtimeArgs::Find(kCalls, static_cast<std::int32_t>(id));
}

glm::vec3 Vec(const RealtimeValue& v) {
    const auto r = v.AsVec3();
    return {r.x, r.y, r.z};
}

}  // namespace

// The owner as a signed number, the form in which ThrownStart carries an owner id. Without a
// network view it is 0.
std::int32_t Character2::OwnerId() const {
    const engine::NetworkView* view = View();
    return view ? static_cast<std::int32_t>(view->OwnerId()) : 0;
}

void Character2::RegisterRemoteCalls() {
    // Without an online view nothing is registered, so the view has to be online before this is
    // called.
    const engine::NetworkView* view = View();
    if (!view || !view->IsOnline()) {
        return;
    }
    // The handlers hold the character weakly, so one that outlives it finds none and returns. The
    // captured `call` refers to a row of kCalls, which lives as long as the program.
    engine::Ref<Character2> self(this);
    for (const RealtimeCall& call : kCalls) {
        view->OnRpc(call.id,
                    [self, &call](const engine::RpcInfo& info, const engine::RealtimeValues& args) {
                        Character2* chara = self.Get();
                        const auto id = static_cast<CharaRpc>(call.id);
                        // Who sent the call is settled before its arguments are looked at.
                        if (!chara || !chara->AcceptsCallFrom(id, info)) {
                            return;
                        }
                        // Receive indexes the arguments without checking their count or kind, so a
                        // call that fails this test must not reach it.
                        if (!RealtimeArgs::Fit(call.kinds, args, kAnyPosition)) {
                            Debug::LogWarning("!! {0}: {1} ({2}) with unreadable arguments dropped",
                                              chara->GetGameObject().Name(), call.name,
                                              static_cast<int>(call.id));
                            return;
                        }
                        chara->Receive(id, args);
                    });
    }
}

// Compares the sender with the owner of this character's view, so one player's call cannot drive
// another's character. A character without a view refuses the call.
bool Character2::AcceptsCallFrom(CharaRpc id, const engine::RpcInfo& info) const {
    const engine::NetworkView* view = View();
    if (view && info.sender == view->OwnerId()) {
        return true;
    }
    const RealtimeCall* shape = ShapeOf(id);
    Debug::LogWarning("!! {0}: {1} ({2}) from player {3} refused; the character belongs to {4}",
                      GetGameObject().Name(), shape ? shape->name : "call", static_cast<int>(id),
                      info.sender, view ? view->OwnerId() : 0);
    return false;
}

// Runs the local form of a call that passed both checks. The literal true marks it as received:
// without it ThrowHoldingObject and Thrown, for instance, would online send the call again or do
// nothing instead of acting. The flag the sender added, such as the last b of "vb", is not read.
void Character2::Receive(CharaRpc id, const engine::RealtimeValues& a) {
    switch (id) {
        case CharaRpc::SetNextMovePosition:
            // No faster than the character's own fastest move.
            SetNextMovePosition(Vec(a[0]), std::clamp(a[1].AsFloat(), 0.0f, MaxMoveSpeed()),
                                a[2].AsBool(), true);
            break;
        case CharaRpc::Warp:
            Warp(Vec(a[0]), true);
            break;
        case CharaRpc::Repelled:
            Repelled(a[0].AsFloat(), true);
            break;
        // This overload turns the owner id back into a character and then runs the other
        // ThrownStart as received.
        case CharaRpc::ThrownStart:
            ThrownStart(a[0].AsInt());
            break;
        // The velocity goes on as it came; Thrown itself scales it down to the fastest allowed
        // throw.
        case CharaRpc::Thrown:
            Thrown(Vec(a[0]), true);
            break;
        case CharaRpc::HoldObject:
            HoldObject(a[0].AsInt());
            break;
        case CharaRpc::ThrowHoldingObject:
            ThrowHoldingObject(Vec(a[0]), true);
            break;
        case CharaRpc::Lose:
            Lose(true);
            break;
        case CharaRpc::Activate:
            Activate(a[0].AsString(), a[1].AsInt(), true);
            break;
        case CharaRpc::SendScrumRequest:
            SendScrumRequest(Vec(a[0]), a[1].AsInt());
            break;
        case CharaRpc::PushScrum:
            PushScrum(a[0].AsInt(), a[1].AsInt(), a[2].AsFloat());
            break;
        case CharaRpc::PushAndRepelled:
            PushAndRepelled(true);
            break;
        case CharaRpc::PushDirectAndRepelled:
            PushDirectAndRepelled(a[0].AsInt(), a[1].AsInt());
            break;
        case CharaRpc::EndScrumAndRepelled:
            EndScrumAndRepelled(a[0].AsBool(), true);
            break;
        case CharaRpc::SendOwnPositionToOthers:
            SendOwnPositionToOthers(Vec(a[0]), true);
            break;
        case CharaRpc::Damaged:
            Damaged(true);
            break;
        case CharaRpc::GetKibidango:
            GetKibidango(a[0].AsInt(), true);
            break;
    }
}

}  // namespace game
