#pragma once
// A spawn point of pick-ups. With no refresh time it spawns once, when the match starts; with
// one it spawns again and again, that many seconds of game time after its last pick-up was
// taken (the clock stands while the game's pace is 0), as long as the level holds fewer than
// two pick-ups. The templates it draws from are its `ShowBuffList` entries that may show
// (or, in the old scheme, the list of the player's side).
#include <memory>
#include <vector>

#include "core/MyTimer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

/// One template of a spawn point's list, with its switch.
struct BuffType {
    engine::TemplateRef buff;
    bool canShow = true;
};

template <>
struct engine::FieldCodec<BuffType> {
    static bool read(const Json& j, BuffType& out, const FieldContext& ctx, std::string& why);
    static void write(const BuffType& b, Json& out);
};

class CreateBuffPoint : public engine::Component {
public:
    static constexpr int MaxBuffCount = 2;

    // --- scene fields ---
    bool isUseNewBuild = true;
    /// Seconds between spawns; 0 or less: one spawn when the match starts.
    float refreshTime = 6.0f;
    std::vector<engine::TemplateRef> childBuffList;
    std::vector<engine::TemplateRef> snackBuffList;
    std::vector<BuffType> ShowBuffList;

    /// The pick-up this point spawned, until it is taken, vanishes or is destroyed.
    engine::GameObject* curBuff() const { return m_curBuff.get(); }
    int index() const { return m_index; }
    const MyTimer* myTimer() const { return m_myTimer.get(); }

    /// Spawns now if this point has no refresh time ("StartGame").
    void NowCreateBuff();
    /// Spawns one pick-up here.
    void CreateBuff();
    /// The templates it would draw from now, in list order.
    void Candidates(std::vector<const engine::TemplateRef*>& out) const;

    static void describeFields(engine::Fields<CreateBuffPoint>& f);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    engine::Ref<engine::GameObject> m_curBuff;
    bool lastBuff = false;
    int m_index = 0;
    std::unique_ptr<MyTimer> m_myTimer;
    bool m_listening = false;
    std::vector<const engine::TemplateRef*> m_candidates;
};
