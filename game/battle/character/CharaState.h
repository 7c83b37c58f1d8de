#pragma once

namespace game {

// The battle character's states; other code reads them only through the character's queries.
enum class CharaState {
    Init = 0,  // created, not yet activated: contacts, pickups and the AI ignore it
    Idle = 1,
    Move = 2,
    Jump = 3,  // flying after a throw
    Down = 4,
    Nage = 5,    // throwing
    Kuzure = 6,  // being thrown
    Lose = 7,    // rang out; final for the bout
    Damage = 8,
    Kick = 9,
    BackAttacked = 10,
};

// Keys of the factors whose product is the agent's speed.
enum class SpeedFactor {
    Base = 0,  // the agent's speed at creation; never removed
    Holding = 1,
    Tired = 2,
};

}  // namespace game
