/*
 * Fetches each dialog text from TextSource under a fixed key on every call and caches nothing, so
 * a newly set lookup takes effect at once; with no lookup set, the key itself is shown.
 */
#include "title/online/DialogTexts.h"

#include "title/online/TextSource.h"

namespace game {

std::string DialogTexts::NetworkErrorTitle() {
    return TextSource::GetText("通信エラー見出し");
}
std::string DialogTexts::NetworkErrorBody() {
    return TextSource::GetText("通信エラー本文");
}
std::string DialogTexts::TimeoutErrorBody() {
    return TextSource::GetText("通信タイムアウトエラー本文");
}
std::string DialogTexts::MaintenanceTitle() {
    return TextSource::GetText("メンテナンス見出し");
}
std::string DialogTexts::MaintenanceBody() {
    return TextSource::GetText("メンテナンス本文");
}
std::string DialogTexts::UpdateTitle() {
    return TextSource::GetText("アプリ更新見出し");
}
std::string DialogTexts::UpdateBody() {
    return TextSource::GetText("アプリ更新本文");
}

}  // namespace game
