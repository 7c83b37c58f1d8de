#pragma once

namespace game {

// The two languages of the game. 0 means "none chosen yet" and only occurs while the saved
// preference is absent; any other stored value is kept as it is.
enum class LangType : int { Japanese = 1, English = 2 };

}  // namespace game
