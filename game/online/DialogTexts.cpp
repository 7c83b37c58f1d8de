/*
 * Each function asks LocalizationManager for its text at the moment of the call and stores nothing
 * itself. The Japanese literals are lookup keys, not text to show, so rewording one changes which
 * entry is asked for.
 */
#include "game/online/DialogTexts.h"

#include "game/core/LocalizationManager.h"

namespace game {

std::string DialogTexts::NetworkErrorTitle() {
    return LocalizationManager::I().GetText("通信エラー見出し");
}
std::string DialogTexts::NetworkErrorBody() {
    return LocalizationManager::I().GetText("通信エラー本文");
}
std::string DialogTexts::TimeoutErrorBody() {
    return LocalizationManager::I().GetText("通信タイムアウトエラー本文");
}
std::string DialogTexts::MaintenanceTitle() {
    return LocalizationManager::I().GetText("メンテナンス見出し");
}
std::string DialogTexts::MaintenanceBody() {
    return LocalizationManager::I().GetText("メンテナンス本文");
}
std::string DialogTexts::UpdateTitle() {
    return LocalizationManager::I().GetText("アプリ更新見出し");
}
std::string DialogTexts::UpdateBody() {
    return LocalizationManager::I().GetText("アプリ更新本文");
}

}  // namespace game
