#pragma once

namespace game {

// Registers the dumpling and the cushion with their template fields.
void RegisterFieldItemComponents();

}  // namespace game
