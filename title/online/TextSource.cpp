/*
 * Holds one pair of functions for the whole process; Set replaces both together, and reads fall
 * back when a function is empty.
 */
#include "title/online/TextSource.h"

#include <utility>

namespace game {
namespace {

struct Source {
    TextSource::Lookup getText;
    TextSource::LanguageTest isJapanese;
};

// Built on first use, so Set works even during static initialisation.
Source& Current() {
    static Source source;
    return source;
}

}  // namespace

void TextSource::Set(Lookup getText, LanguageTest isJapanese) {
    Current() = Source{std::move(getText), std::move(isJapanese)};
}

std::string TextSource::GetText(std::string_view key) {
    const auto& lookup = Current().getText;
    return lookup ? lookup(key) : std::string(key);
}

bool TextSource::IsJapanese() {
    const auto& test = Current().isJapanese;
    return test && test();
}

}  // namespace game
