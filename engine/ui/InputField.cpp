/*
 * Edits a line of UTF-8 text while its object holds the keyboard focus. OnUpdateSelected applies
 * the frame's backspace and typed text through SetText, which limits the length, copies the result
 * to the label and announces a change. Focus is kept both in focused_ and in EventSystem's
 * selection; activating and deactivating update the two together, and leaving focus announces the
 * final text once.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence at `i`, 0 when there is none.
std::size_t SequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    char32_t cp = 0;
    if (b < 0x80)
        return 1;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else
        return 0;
    // Checked before the loop reads ahead, so a sequence cut off at the end of the text is
    // refused.
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest code point allowed for each length, indexed by n. It refuses overlong forms such as
    // C0 80, which decodes to 0, below 0x80; surrogates and values above 0x10FFFF are refused too.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Start of each character; a malformed byte counts as one character.
std::size_t NextCharacter(std::string_view s, std::size_t i) {
    const std::size_t n = SequenceLength(s, i);
    return i + (n == 0 ? 1 : n);
}

}  // namespace

std::size_t InputField::CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i = NextCharacter(utf8, i)) {
        ++count;
    }
    return count;
}

// Cuts between characters, never inside one: "héllo" limited to 2 keeps 3 bytes.
std::string InputField::Truncate(std::string_view utf8, std::size_t characters) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < utf8.size() && count < characters; ++count) {
        i = NextCharacter(utf8, i);
    }
    return std::string(utf8.substr(0, i));
}

std::string InputField::CleanTyped(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = SequenceLength(utf8, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(utf8[i]);
        // Control characters, including tab and newline, are dropped; Return and Backspace act
        // through their key codes instead.
        if (!(n == 1 && (b < 0x20 || b == 0x7F))) {
            out.append(utf8.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string InputField::Limited(std::string value) const {
    // Zero or a negative limit means no limit.
    if (characterLimit > 0) {
        return Truncate(value, static_cast<std::size_t>(characterLimit));
    }
    return value;
}

void InputField::Mirror() {
    if (Text* label = textComponent.Get()) {
        // Markup typed by the player is shown as plain characters.
        label->richText = false;
        label->text = text;
    }
}

void InputField::Awake() {
    text = Limited(std::move(text));
    Mirror();
}

void InputField::SetText(std::string value) {
    value = Limited(std::move(value));
    // Compared after limiting, so typing into a full field announces nothing.
    if (value == text) {
        return;
    }
    text = std::move(value);
    Mirror();
    changed_.OnNext(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    Mirror();
}

bool InputField::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetGameObject());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || focused_) {
        return;
    }
    // Set before SetSelected, whose OnSelect callback comes back here and must find the field
    // already focused.
    focused_ = true;
    if (EventSystem::Selected() != &GetGameObject()) {
        EventSystem::SetSelected(&GetGameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared first for the same reason: OnDeselect re-enters, returns early, and endEdit_ fires
    // once.
    focused_ = false;
    if (EventSystem::Selected() == &GetGameObject()) {
        EventSystem::SetSelected(nullptr);
    }
    endEdit_.OnNext(text);
}

void InputField::OnSelect() {
    ActivateInputField();
}
void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string next = text;
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Walks from the start to find where the last character begins, so all its bytes go
        // together.
        std::size_t last = 0;
        for (std::size_t i = 0; i < next.size(); i = NextCharacter(next, i)) {
            last = i;
        }
        next.erase(last);
    }
    // Backspace comes before typing: "ab" with backspace and "c" in one frame becomes "ac".
    next += CleanTyped(Input::InputString());
    SetText(std::move(next));
    // Checked after SetText, so text typed in the same frame is part of the final value.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnDestroy() {
    changed_.OnCompleted();
    endEdit_.OnCompleted();
}

}  // namespace engine
