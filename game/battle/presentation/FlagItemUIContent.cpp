/*
 * Fills one entry of a flag list, either as an owned flag with its name or as a locked one with
 * its price. Init stores the flag and whether it is owned, and ShowContent then loads the picture
 * and picks the look. The attached mark is separate: Init clears it, so SetAttached has to come
 * after Init. Widgets are optional, and a missing one is skipped.
 */
#include "game/battle/presentation/FlagItemUIContent.h"

#include "game/battle/presentation/Flag.h"
#include "game/core/LocalizationManager.h"
#include "game/online/PlayerStatus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/data/Log.h"
#include "engine/render/Sprite.h"

#include <cstdlib>

namespace game {

// Puts a comma wherever the digits left are a multiple of three: 1234567 has seven digits, so
// commas fall before the second and fifth, giving 1,234,567. Widening to long long before taking
// the absolute value keeps the lowest int from overflowing.
std::string FlagItemUIContent::FormatMoney(int amount) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(amount)));
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return amount < 0 ? "-" + out : out;
}

void FlagItemUIContent::Init(const MFlag& flag, bool acquired) {
    mFlag_ = flag;
    aquiredAlready_ = acquired;
    UnsetAttached();
}

void FlagItemUIContent::SetAttached() {
    if (selectedImage) {
        selectedImage->SetActive(true);
    }
}

void FlagItemUIContent::UnsetAttached() {
    if (selectedImage) {
        selectedImage->SetActive(false);
    }
}

// The money is read once here, so a later change shows up only with the next call.
void FlagItemUIContent::ShowContent(const PlayerStatus& status) {
    LoadFlagSprite();
    if (aquiredAlready_) {
        ShowAcquired();
    } else {
        ShowLocked(status.Money.Value());
    }
}

void FlagItemUIContent::LoadFlagSprite() {
    engine::Image* image = flagImage.Get();
    if (!image) {
        return;
    }
    const std::string& name = mFlag_.textureName;
    image->SetEnabled(!name.empty());
    if (name.empty()) {
        return;
    }
    const std::string path = Flag::kTextureFolder + name;
    // The same picture is already set, so the checks and the load are skipped.
    if (image->sprite == path) {
        return;
    }
    // The picture name comes from the web service: it may only name a file of the flag folder.
    if (!Flag::IsPlainPictureName(name)) {
        engine::Debug::LogError("!! Flag picture name refused : {0} : {1}", mFlag_.id, name);
        // Cleared so that an entry used again doesn't keep the previous flag's picture.
        image->sprite.clear();
        return;
    }
    // The load only proves that the picture exists; the image itself is given the path.
    if (!engine::Resources::Load<engine::Sprite>(path)) {
        engine::Debug::LogWarning("!! Flag picture missing : {0}", name);
        image->sprite.clear();
        return;
    }
    image->sprite = path;
}

void FlagItemUIContent::RefreshName() {
    if (nameLabel) {
        nameLabel->text = mFlag_.name();
    }
}

void FlagItemUIContent::ShowAcquired() {
    if (flagImage) {
        // Full white undoes the half-transparent grey that ShowLocked leaves on the picture.
        flagImage->color = glm::vec4(1.0f);
    }
    if (nameLabel) {
        nameLabel->GetGameObject().SetActive(true);
        RefreshName();
    }
    if (moneyLabelContainer) {
        moneyLabelContainer->SetActive(false);
    }
    if (lockImage) {
        lockImage->SetActive(false);
    }
    // Drops the earlier subscription so that repeated calls leave a single one. Its callback reads
    // the stored flag when the language changes, so it names whichever flag Init set last.
    if (langSubscription_) {
        langSubscription_->Dispose();
    }
    langSubscription_ = LocalizationManager::I()
                            .LanguageChanged()
                            .TakeUntil(GetLifetime().OnDestroyAsObservable())
                            .Subscribe([this](const LangType&) { RefreshName(); })
                            .AddTo(*this);
}

void FlagItemUIContent::ShowLocked(int money) {
    if (flagImage) {
        flagImage->color = {0.5f, 0.5f, 0.5f, 0.5f};
    }
    if (nameLabel) {
        nameLabel->GetGameObject().SetActive(false);
    }
    if (moneyLabelContainer) {
        moneyLabelContainer->SetActive(true);
    }
    // Having exactly the price is enough: 500 in hand buys a flag costing 500. The result drives
    // both the label colour and which of the two backgrounds is active.
    const bool affordable = money >= mFlag_.requiredMoney;
    if (requiredMoneyLabel) {
        requiredMoneyLabel->text = FormatMoney(mFlag_.requiredMoney);
        requiredMoneyLabel->color = affordable ? purchaceActiveColor : purchaseInactiveColor;
    }
    if (purchaseActiveBg) {
        purchaseActiveBg->SetActive(affordable);
    }
    if (purchaseInactiveBg) {
        purchaseInactiveBg->SetActive(!affordable);
    }
    if (lockImage) {
        lockImage->SetActive(true);
    }
}

}  // namespace game
