#pragma once

#include <stdexcept>

namespace engine {

// Raised for a tree document that cannot be read or bound, and for blackboard misuse (a
// missing variable, or one read or written as the wrong type).
class BehaviorTreeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
