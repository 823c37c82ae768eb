/*
 * Spawns pick-ups at a point of the level and keeps the match's shared count of those alive.
 * Points reset the shared record as they wake and enter themselves when they start, so no point
 * may register before the others have woken. From then on a point either spawns once on the
 * StartGame message or runs its own timer. Each spawn adds to the count, and the point's update
 * takes it off again once it notices that its pick-up is gone.
 */
#include "characters/CreateBuffPoint.h"

#include "characters/BaseControl.h"
#include "characters/MatchContext.h"
#include "core/ConstDefine.h"
#include "core/Messenger.h"
#include "engine/log/EventLog.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/resources/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

// An absent key keeps its default, so an entry with only "buff" may show. `out` is written only
// after the whole entry has been read; on failure it stays untouched and `why` names the key.
bool engine::FieldCodec<BuffType>::read(const Json& j, BuffType& out, const FieldContext& ctx, std::string& why) {
    if (!j.is_object()) return why = "expects {\"buff\", \"canShow\"}", false;
    BuffType b;
    if (auto it = j.find("buff"); it != j.end())
        if (!FieldCodec<TemplateRef>::read(*it, b.buff, ctx, why)) return why = "'buff' " + why, false;
    if (auto it = j.find("canShow"); it != j.end())
        if (!FieldCodec<bool>::read(*it, b.canShow, ctx, why)) return why = "'canShow' " + why, false;
    out = std::move(b);
    return true;
}

void engine::FieldCodec<BuffType>::write(const BuffType& b, Json& out) {
    Json buff;
    FieldCodec<TemplateRef>::write(b.buff, buff);
    out = Json{{"buff", std::move(buff)}, {"canShow", b.canShow}};
}

namespace {
// The level's points and pick-ups are its match's.
MatchContext::PickUps& PickUps() { return MatchContext::Current()->pickUps(); }
}  // namespace

void CreateBuffPoint::describeFields(engine::Fields<CreateBuffPoint>& f) {
    f.add("isUseNewBuild", &CreateBuffPoint::isUseNewBuild)
        .add("refreshTime", &CreateBuffPoint::refreshTime)
        .add("childBuffList", &CreateBuffPoint::childBuffList)
        .add("snackBuffList", &CreateBuffPoint::snackBuffList)
        .add("ShowBuffList", &CreateBuffPoint::ShowBuffList);
}

void CreateBuffPoint::awake() {
    // Every point of a freshly loaded level does this before any point's first frame: the
    // level's shared values start clean.
    PickUps() = {};
    m_curBuff.reset();
    lastBuff = false;
    m_candidates.reserve(ShowBuffList.size() + childBuffList.size() + snackBuffList.size());
}

// The flag keeps the listener registered at most once and lets onDisable remove only what was
// added.
void CreateBuffPoint::onEnable() {
    if (m_listening) return;
    Messenger::AddListener(ConstDefine::Listener::StartGame, this, &CreateBuffPoint::NowCreateBuff);
    m_listening = true;
}

void CreateBuffPoint::onDisable() {
    if (!m_listening) return;
    Messenger::RemoveListener(ConstDefine::Listener::StartGame, this, &CreateBuffPoint::NowCreateBuff);
    m_listening = false;
}

void CreateBuffPoint::start() {
    auto& points = PickUps().points;
    points.emplace_back(&gameObject());
    // The index is the place in starting order: the third point to start gets 2.
    m_index = static_cast<int>(points.size()) - 1;
    if (refreshTime > 0) m_myTimer = std::make_unique<MyTimer>(refreshTime);
}

void CreateBuffPoint::NowCreateBuff() {
    if (refreshTime <= 0) CreateBuff();
}

// The pointers lead into this component's own lists and hold only while those lists stay
// unchanged. A template listed twice appears twice in the draw. In the old scheme a match with no
// local player uses the child's list.
void CreateBuffPoint::Candidates(std::vector<const engine::TemplateRef*>& out) const {
    out.clear();
    if (isUseNewBuild) {
        for (const BuffType& b : ShowBuffList)
            if (b.canShow && !b.buff.empty()) out.push_back(&b.buff);
        return;
    }
    const BaseControl* player = MatchContext::Current()->localPlayer();
    const auto& list = player && player->IsSnack() ? snackBuffList : childBuffList;
    for (const engine::TemplateRef& t : list)
        if (!t.empty()) out.push_back(&t);
}

void CreateBuffPoint::CreateBuff() {
    Candidates(m_candidates);
    if (m_candidates.empty()) {
        engine::log::warning("pick-up point '" + gameObject().name() + "' has no pick-up to spawn");
        return;
    }
    const int pick = engine::Random::range(0, static_cast<int>(m_candidates.size()));
    const std::string& path = m_candidates[static_cast<size_t>(pick)]->path;
    engine::GameObject* made = engine::SceneManager::get().instantiate(path);
    if (!made) return;
    made->transform().setPosition(transform().position());
    made->transform().setRotation(transform().rotation());
    m_curBuff = made;
    // Counted for one-time points as well, so their pick-ups hold back the timed points, though
    // CreateBuff itself checks no limit.
    ++PickUps().alive;
    if (auto& log = engine::EventLog::get(); log.enabled())
        log.write("pickup", engine::Json{{"op", "spawn"}, {"point", gameObject().name()}, {"pickup", made->name()}});
}

void CreateBuffPoint::update() {
    const bool exists = m_curBuff.get() != nullptr;
    // Only the step from present to gone lowers the count, so a taken pick-up is subtracted once.
    // This stands before the timer test because points without a timer must do it too.
    if (!exists && lastBuff) --PickUps().alive;
    lastBuff = exists;
    if (!m_myTimer) return;
    // The clock runs only while the point is empty. With a refresh of 6 s and a game speed of 0.5
    // the wait is 12 s.
    if (!exists) m_myTimer->OnUpdate(engine::Time::deltaTime() * MatchContext::Current()->GameSpeed());
    if (m_myTimer->IsFinish()) {
        if (PickUps().alive < MaxBuffCount && !exists) CreateBuff();
        // Restarted even when the level was full, so the point then waits a whole refresh time
        // before it tries again.
        m_myTimer->ReStart();
    }
}
