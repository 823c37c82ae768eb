/*
 * Asks the player for consent and keeps the answer in the preferences, from which status() reads
 * it afresh on every call. startUp() only arms a countdown; tick() runs it down, opens the dialog
 * and later polls it for a button, which ends in answer(). showDialog() can also be called
 * directly, so tick() must keep running for the buttons to take effect.
 */
#include "engine/kits/LocalConsentKit.h"

#include "engine/kits/KitRecord.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"

namespace engine {

// Both keys must exist: with just one stored, the player counts as not yet asked.
bool LocalConsentKit::answered() const { return prefs().hasKey(kAdsKey) && prefs().hasKey(kAnalyticsKey); }

ConsentStatus LocalConsentKit::status() const {
    ConsentStatus s;
    s.rulesApply = m_env.consentRulesApply;
    // Where no rules apply nothing needs asking: both count as granted.
    s.adConsent = !s.rulesApply || prefs().getInt(kAdsKey, 0) == 1;
    s.analyticsConsent = !s.rulesApply || prefs().getInt(kAnalyticsKey, 0) == 1;
    return s;
}

void LocalConsentKit::addDialogListeners(std::function<void()> opened, std::function<void()> closed) {
    if (opened) m_opened.push_back(std::move(opened));
    if (closed) m_closed.push_back(std::move(closed));
}

void LocalConsentKit::startUp() {
    if (m_started) return;
    m_started = true;
    kitRecord("consent", "start_up", Json{{"rules_apply", m_env.consentRulesApply}, {"answered", answered()}});
    // With the delay of 0.5 and ticks of 0.25 the countdown goes 0.25, 0, -0.25, so the third tick
    // opens the dialog: zero still counts as waiting.
    if (m_env.consentRulesApply && !answered()) m_askIn = kAskDelay;
}

void LocalConsentKit::showDialog() {
    if (m_showing) return;
    // Drops a pending countdown, so a dialog opened by hand is not followed by the start-up one.
    m_askIn = -1;
    m_showing = true;
    kitRecord("consent", "show");
    m_dialog.open();
    for (auto& cb : m_opened) cb();
}

void LocalConsentKit::answer(bool agree) {
    if (!m_showing) return;
    m_showing = false;
    m_dialog.close();
    prefs().setInt(kAdsKey, agree ? 1 : 0);
    prefs().setInt(kAnalyticsKey, agree ? 1 : 0);
    kitRecord("consent", "answer", Json{{"ads", agree}, {"analytics", agree}});
    // Called last, so a listener that reads status() or isDialogShowing() sees the new answer and
    // a closed dialog.
    for (auto& cb : m_closed) cb();
}

void LocalConsentKit::tick(float unscaledSeconds) {
    if (m_askIn >= 0) {
        m_askIn -= unscaledSeconds;
        if (m_askIn < 0) showDialog();
    }
    if (!m_showing) return;
    // A scene reset that took the dialog away leaves it unanswered: it asks again.
    if (!m_dialog.isOpen()) {
        m_dialog.open();
        return;
    }
    switch (m_dialog.takeAnswer()) {
        case ConsentDialog::Answer::Agree: answer(true); break;
        case ConsentDialog::Answer::Decline: answer(false); break;
        case ConsentDialog::Answer::None: break;
    }
}

}  // namespace engine
