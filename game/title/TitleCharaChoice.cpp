// The title's choice of model and colour: two models, four colours each, saved at every
// change and restored at every visit.
#include "game/title/TitlePresenter.h"

#include "game/battle/character/Character2.h"
#include "game/battle/presentation/CharaPresentation.h"
#include "game/core/ObjectReferences.h"
#include "game/title/CharaSelectionContainer.h"
#include "game/title/Start2View.h"
#include "game/title/TitlePart.h"

#include "engine/core/GameObject.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Button.h"

#include <stdexcept>

namespace game {
namespace {

constexpr int kMaterials = CharaSelectionData::kMaterialCount;

// Hiding comes first, so the two models are not both active in between. Either pointer may be null
// and is then skipped.
void ShowOnly(Character2* shown, Character2* hidden) {
    if (hidden) {
        hidden->GetGameObject().SetActive(false);
    }
    if (shown) {
        shown->GetGameObject().SetActive(true);
    }
}

}  // namespace

// Loads the saved choice, colours both models from it, then wires the arrows. Both are coloured
// here, the hidden one included, because ApplyCharaChoice later recolours just the model it shows.
// A missing panel or arrow throws.
void TitlePresenter::BindCharaSelection() {
    ObjectReferences* panel = view_.charaSelectionRefs.Get();
    if (!panel) {
        throw std::runtime_error("the title has no character choice");
    }
    charaSelection_ = CharaSelectionData::Load();
    if (CharaSelectionContainer* container = CharaSelectionContainer::I()) {
        if (Character2* kaeru = container->kaeru.Get()) {
            CharaPresentation::ChangeBodyRendererMat(*kaeru, charaSelection_.kaeruIndex);
        }
        if (Character2* usagi = container->usagi.Get()) {
            CharaPresentation::ChangeBodyRendererMat(*usagi, charaSelection_.usagiIndex);
        }
    }
    // Index 0 is provisional until RestoreCharaChoice's timer fires.
    charaChoiceIndex_ = 0;
    OnClicks(TitlePart<engine::Button>(*panel, "kukagi hidari"), kArrowThrottleFrames, [this] {
        // Stepping left from 0 wraps to the last choice, kCharaChoiceCount - 1.
        charaChoiceIndex_ =
            charaChoiceIndex_ - 1 < 0 ? kCharaChoiceCount - 1 : charaChoiceIndex_ - 1;
        ApplyCharaChoice();
    });
    OnClicks(TitlePart<engine::Button>(*panel, "kukagi migi"), kArrowThrottleFrames, [this] {
        charaChoiceIndex_ = charaChoiceIndex_ + 1 >= kCharaChoiceCount ? 0 : charaChoiceIndex_ + 1;
        ApplyCharaChoice();
    });
    RestoreCharaChoice();
}

void TitlePresenter::ApplyCharaChoice() {
    CharaSelectionContainer* container = CharaSelectionContainer::I();
    if (!container) {
        return;
    }
    // One index covers both models: the first kMaterials values are kaeru's colours, the rest
    // usagi's. With four colours, index 6 gives material 6 % 4 = 2, and 6 >= 4 picks usagi.
    const int material = charaChoiceIndex_ % kMaterials;
    container->selectedMaterialNum = material;
    const bool usagiChosen = charaChoiceIndex_ >= kMaterials;
    Character2* chosen = usagiChosen ? container->usagi.Get() : container->kaeru.Get();
    Character2* other = usagiChosen ? container->kaeru.Get() : container->usagi.Get();
    (usagiChosen ? charaSelection_.usagiIndex : charaSelection_.kaeruIndex) = material;
    // The saved model name changes only when the model exists; the colour index above is stored
    // either way.
    if (chosen) {
        CharaPresentation::ChangeBodyRendererMat(*chosen, material);
        charaSelection_.selectedModelName = chosen->GetGameObject().Name();
    }
    ShowOnly(chosen, other);
    charaSelection_.Save();
}

// Works once, after a delay in frames, and reads charaSelection_ only then, so an arrow click made
// before it fires is kept.
void TitlePresenter::RestoreCharaChoice() {
    engine::Rx::TimerFrame(kRestoreCharaChoiceFrames)
        .Subscribe([this](const std::int64_t&) {
            CharaSelectionContainer* container = CharaSelectionContainer::I();
            if (!container) {
                return;
            }
            Character2* kaeru = container->kaeru.Get();
            Character2* usagi = container->usagi.Get();
            // Usagi needs an exact match with the saved name; every other name falls back to
            // kaeru.
            if (usagi && charaSelection_.selectedModelName == usagi->GetGameObject().Name()) {
                ShowOnly(usagi, kaeru);
                container->selectedMaterialNum = charaSelection_.usagiIndex;
                // The inverse of the split in ApplyCharaChoice: usagi with colour 2 becomes index
                // 2 + 4 = 6, so the arrows go on from the model on show.
                charaChoiceIndex_ = charaSelection_.usagiIndex + kMaterials;
            } else {
                ShowOnly(kaeru, usagi);
                container->selectedMaterialNum = charaSelection_.kaeruIndex;
                charaChoiceIndex_ = charaSelection_.kaeruIndex;
            }
        })
        .AddTo(view_);
}

}  // namespace game
