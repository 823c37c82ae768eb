#pragma once
// The local consent kit. Whether consent rules apply to this user is the run's setting
// (--consent-rules); the answer is kept in the preference store under "ConsentKit.ads" and
// "ConsentKit.analytics" (1 granted, 0 refused), as a real kit keeps it on the device, so the
// dialog asks once. Every step is a "kit" record ("kit": "consent": start_up, show, answer with
// "ads" and "analytics").
#include <vector>

#include "engine/kits/ConsentDialog.h"
#include "engine/kits/Kits.h"

namespace engine {

class LocalConsentKit final : public ConsentKit {
public:
    static constexpr const char* kAdsKey = "ConsentKit.ads";
    static constexpr const char* kAnalyticsKey = "ConsentKit.analytics";
    /// Unscaled seconds from start-up to the first-launch dialog.
    static constexpr float kAskDelay = 0.5f;

    explicit LocalConsentKit(const KitEnvironment& env) : m_env(env) {}

    ConsentStatus status() const override;
    void showDialog() override;
    bool isDialogShowing() const override { return m_showing; }
    void addDialogListeners(std::function<void()> opened, std::function<void()> closed) override;
    void startUp() override;
    void tick(float unscaledSeconds) override;

    /// The player's answer, as the dialog's buttons give it.
    void answer(bool agree);

private:
    bool answered() const;

    const KitEnvironment& m_env;
    ConsentDialog m_dialog;
    bool m_showing = false;
    bool m_started = false;
    float m_askIn = -1;  ///< seconds until the first-launch dialog; < 0 when none is due
    std::vector<std::function<void()>> m_opened, m_closed;
};

}  // namespace engine
