#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace services::web {

// `bytes` bytes from the operating system's cryptographic source, as lowercase hex. Throws
// std::runtime_error when the source fails (never falls back to a weaker one).
std::string RandomHex(std::size_t bytes);

// SHA-256 of the text as lowercase hex. Tokens are stored only in this form, so a copy of the
// database lets nobody act as a player.
std::string Sha256Hex(std::string_view text);

// Compares without an early exit, so the time taken says nothing about where they differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace services::web
