/*
 * Maps typed accessors onto keys of the preference store. Fixed keys are read through readInt and
 * readFloat, which look up the default; a skin's key is built from its side and ID, after
 * checkSide has refused a value that names no side. GetSkinProgress alone corrects what it reads.
 * The setters write what they are given, so keeping a value in range is up to the caller.
 */
#include "match/GameData.h"

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "match/PrefKeys.h"

namespace {

// The key must be one FindPrefKey knows, as its result is dereferenced at once. GetHasSkinId,
// whose keys are built at run time, passes its own default instead.
int readInt(std::string_view key) { return engine::prefs().getInt(key, FindPrefKey(key)->defaultInt); }
float readFloat(std::string_view key) { return engine::prefs().getFloat(key, FindPrefKey(key)->defaultFloat); }

// Has to run before a key is chosen: SkinKey and choseKey take everything that is not Child for
// Snack, so None would otherwise reach the snake's keys.
void checkSide(ChildOrSnack side, const char* accessor) {
    if (side != ChildOrSnack::Child && side != ChildOrSnack::Snack) {
        throw std::invalid_argument(std::string("GameData::") + accessor + ": no side given (ChildOrSnack " +
                                    std::to_string(static_cast<int>(side)) + ")");
    }
}

// "ChildSkin" or "SnackSkin" and the ID, built in place: shop tiles ask for every skin on each
// refresh, and this keeps the lookup free of allocations.
class SkinKey {
public:
    SkinKey(ChildOrSnack side, int id) {
        std::string_view prefix = side == ChildOrSnack::Child ? PrefKeys::ChildSkin : PrefKeys::SnackSkin;
        prefix.copy(m_buf, prefix.size());
        // A 32-bit int needs at most 11 characters with its sign, so after a prefix of 9 the
        // longest key takes 20 of the 32 bytes. No terminating zero is written.
        auto res = std::to_chars(m_buf + prefix.size(), m_buf + sizeof m_buf, id);
        m_size = static_cast<size_t>(res.ptr - m_buf);
    }
    // Points into this object. In the accessors the temporary SkinKey lives to the end of the full
    // expression, which covers the store call.
    std::string_view view() const { return {m_buf, m_size}; }

private:
    char m_buf[32];
    size_t m_size = 0;
};

std::string_view choseKey(ChildOrSnack side) {
    return side == ChildOrSnack::Child ? PrefKeys::ChoseChildSkinId : PrefKeys::ChoseSnackSkinId;
}

}  // namespace

int GameData::GetCoin() { return readInt(PrefKeys::Coin); }
void GameData::SetCoin(int value) { engine::prefs().setInt(PrefKeys::Coin, value); }
int GameData::GetLevel() { return readInt(PrefKeys::Level); }
void GameData::SetLevel(int value) { engine::prefs().setInt(PrefKeys::Level, value); }
int GameData::GetRandomLevel() { return readInt(PrefKeys::RandomLevel); }
void GameData::SetRandomLevel(int value) { engine::prefs().setInt(PrefKeys::RandomLevel, value); }
float GameData::GetSkinProgress() {
    // A fraction of the bar: a damaged value reads as the nearest end (nothing for NaN).
    const float p = readFloat(PrefKeys::SkinProgress);
    // NaN fails both comparisons here and the one below, and so ends as 0; 1.7 gives 1 and -0.2
    // gives 0. The stored value is not rewritten, so each read of a damaged one warns again.
    if (p >= 0.0f && p <= 1.0f) return p;
    const float nearest = p > 1.0f ? 1.0f : 0.0f;
    engine::log::warning("saved skin progress " + std::to_string(p) + " is not from 0 to 1; " +
                         std::to_string(nearest) + " is used");
    return nearest;
}
void GameData::SetSkinProgress(float value) { engine::prefs().setFloat(PrefKeys::SkinProgress, value); }

int GameData::GetHasSkinId(ChildOrSnack childOrSnack, int _id) {
    checkSide(childOrSnack, "GetHasSkinId");
    // A skin that was never stored reads as 0, not owned.
    return engine::prefs().getInt(SkinKey(childOrSnack, _id).view(), 0);
}

void GameData::SetHasSkinId(ChildOrSnack childOrSnack, int _id, int _have) {
    checkSide(childOrSnack, "SetHasSkinId");
    engine::prefs().setInt(SkinKey(childOrSnack, _id).view(), _have);
}

int GameData::GetChoseSkinId(ChildOrSnack childOrSnack) {
    checkSide(childOrSnack, "GetChoseSkinId");
    return readInt(choseKey(childOrSnack));
}

void GameData::SetChoseSkinId(ChildOrSnack childOrSnack, int _value) {
    checkSide(childOrSnack, "SetChoseSkinId");
    engine::prefs().setInt(choseKey(childOrSnack), _value);
}

int GameData::GetAdSkinId() { return readInt(PrefKeys::AdSkinId); }
void GameData::SetAdSkinId(int value) { engine::prefs().setInt(PrefKeys::AdSkinId, value); }
int GameData::GetABGroup() { return readInt(PrefKeys::ABGroup); }
void GameData::SetABGroup(int value) { engine::prefs().setInt(PrefKeys::ABGroup, value); }
int GameData::GetAds() { return readInt(PrefKeys::Ads); }
void GameData::SetAds(int value) { engine::prefs().setInt(PrefKeys::Ads, value); }
int GameData::GetShowDebug() { return readInt(PrefKeys::ShowDebug); }
void GameData::SetShowDebug(int value) { engine::prefs().setInt(PrefKeys::ShowDebug, value); }
int GameData::GetCanShake() { return readInt(PrefKeys::CanShake); }
void GameData::SetCanShake(int value) { engine::prefs().setInt(PrefKeys::CanShake, value); }
int GameData::GetFlipHintSeen() { return readInt(PrefKeys::FlipHintSeen); }
void GameData::SetFlipHintSeen(int value) { engine::prefs().setInt(PrefKeys::FlipHintSeen, value); }
