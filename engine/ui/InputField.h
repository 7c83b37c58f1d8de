#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine {

class Text;

// A one-line text entry. Pressing it (while interactable) starts editing: typed text is
// appended, Backspace removes the last character, Return or Escape ends editing, and so does
// pressing anywhere else. `characterLimit` counts characters (code points), 0 meaning none.
// The shown label (`textComponent`, optional) mirrors the text with its markup off, so
// whatever is typed shows as typed.
class InputField : public Component,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
public:
    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    Ref<Text> textComponent;

    const std::string& GetText() const { return text; }
    // Cut to the limit; publishes a value change when the text changes.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    // Completes when the field is destroyed.
    Observable<std::string> OnValueChanged() const { return changed_.AsObservable(); }
    // The text when editing ends.
    Observable<std::string> OnEndEdit() const { return endEdit_.AsObservable(); }

    bool IsFocused() const { return focused_; }
    bool IsInteractable() const;
    // Starts editing (takes the keyboard focus) when interactable.
    void ActivateInputField();
    // Ends editing, publishing the end of the edit when it was editing.
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    // Helpers on UTF-8 text.
    static std::size_t CharacterCount(std::string_view utf8);
    static std::string Truncate(std::string_view utf8, std::size_t characters);
    // Drops bytes that are not well-formed UTF-8 and control characters.
    static std::string CleanTyped(std::string_view utf8);

public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string Limited(std::string value) const;
    void Mirror();

    Subject<std::string> changed_;
    Subject<std::string> endEdit_;
    bool focused_ = false;
};

}  // namespace engine
