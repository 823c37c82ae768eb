#pragma once
// Plays a model's clips on its skeleton for an Animator: the clip of the current state at the
// state's time, cross-faded from the pose held when the state began, giving each node's
// placement in the model's space. Internal to engine/anim.
//
// Attachments: a child of the animator's object named like a node of the skeleton ("Bip001 R
// Hand") is put where that node is every tick, so what hangs below it (a hand's anchor, a hat)
// moves with the body. A node whose attachment is switched off collapses onto its own place:
// the skin it carries vanishes (a snake's bitten-off part). Buffers are sized when the model is
// bound; a tick allocates nothing.
//
// In a run whose frames are not drawn (headless) only the attachments' nodes and the nodes above
// them are posed: the others' matrices are only ever drawn. The attachments move exactly as
// they would.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/ModelAsset.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;

class SkeletonPlayer {
public:
    /// Binds a model (null unbinds) and the object whose children are the attachments.
    void bind(std::shared_ptr<const ModelAsset> model, Transform* owner);
    bool bound() const { return m_model != nullptr; }
    const ModelAsset* model() const { return m_model.get(); }
    /// The clip a state plays: by name, or null (the rest pose).
    const AnimClip* clip(std::string_view name) const { return m_model ? m_model->findClip(name) : nullptr; }

    /// Starts a cross-fade into the next clip: the pose now is held and faded out over `blend`.
    void beginFade(float blend);
    /// Poses `clip` at `time` (looped or held at its end), faded in since beginFade, then
    /// places the attachments.
    void update(const AnimClip* clip, float time, bool loop, float sinceFade);
    /// The rest pose again, attachments included.
    void rest();

    /// One matrix a node, in the animator object's space (empty when unbound).
    const std::vector<Mat4>& pose() const { return m_pose; }

private:
    struct Local {
        Vec3 t;
        Quat r;
        Vec3 s{1, 1, 1};
    };
    /// Every channel of the clip, or (`all` false) those of the nodes that place attachments.
    void sample(const AnimClip& clip, float time, bool all);
    /// Every node's matrix, or (`all` false) those of the nodes that place attachments.
    void compose(bool all = true);
    void place();
    void findAttachments();

    std::shared_ptr<const ModelAsset> m_model;
    Transform* m_owner = nullptr;
    std::vector<Local> m_local, m_from;
    std::vector<Mat4> m_pose;
    std::vector<Ref<GameObject>> m_attached;  ///< per node: the child named like it, or none
    std::vector<uint8_t> m_placesAttachment;  ///< per node: it or a node below it has an attachment
    float m_blend = 0;
};

}  // namespace engine
