/*
 * Plays a closing shot once, either when the bound exit is reached or when OnGameOver() is called
 * directly. The shot runs in two delayed steps: after 1 s the set shows, the camera moves into it
 * and the ground hides; 2.1 s later, 3.1 s after the call, Quad is shown. awake() hides the set
 * beforehand and hooks the exit.
 */
#include "ui/GameOverAnimation.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DelayedCalls.h"
#include "engine/tween/Tween.h"
#include "presentation/FllowObject.h"

void GameOverAnimation::describeFields(engine::Fields<GameOverAnimation>& f) {
    f.add("sceneGround", &GameOverAnimation::sceneGround)
        .add("Quad", &GameOverAnimation::Quad)
        .add("CameraRoot", &GameOverAnimation::CameraRoot)
        .add("MainCamera", &GameOverAnimation::MainCamera)
        .add("arrow", &GameOverAnimation::arrow);
}

void GameOverAnimation::awake() {
    if (engine::Transform* r = transform().find("Root")) {
        Root = &r->gameObject();
        Root->setActive(false);
    }
    if (ArrowWinCheck* exit = arrow.get()) {
        // The handler holds a checked reference instead of a bare pointer, since the exit may call
        // it after this component is gone.
        engine::Ref<GameOverAnimation> self(this);
        exit->Reached.OnChange += [self] {
            GameOverAnimation* a = self.get();
            // A change back to false does not play the shot.
            if (a && a->arrow && a->arrow->Reached.Value()) a->OnGameOver();
        };
    }
}

void GameOverAnimation::OnGameOver() {
    if (m_played) return;
    m_played = true;
    // 1.
    if (engine::GameObject* q = Quad.get()) q->setActive(false);
    // 2.
    engine::DelayedCalls::get().add(this, kCameraAfter, [this] {
        // The set first: the camera goes into it and must not land under a hidden object.
        if (engine::GameObject* set = Root.get()) set->setActive(true);
        engine::GameObject* cam = MainCamera.get();
        if (!cam)
            if (engine::Camera* main = engine::Camera::main()) cam = &main->gameObject();
        // Without a CameraRoot the camera stays where it is, and the rest of the shot still plays.
        if (cam && CameraRoot) {
            // The follow camera, and its end-of-match move, would pull it back to the player.
            if (auto* follow = cam->getComponent<FllowObject>()) follow->setEnabled(false);
            engine::Tweens::get().kill(&cam->transform());
            cam->transform().setParent(&CameraRoot->transform());
            // Zero offsets under the new parent give the camera the very pose of CameraRoot.
            cam->transform().setLocalPosition({0, 0, 0});
            cam->transform().setLocalRotation({});
        }
        if (engine::GameObject* ground = sceneGround.get()) ground->setActive(false);
        // 3.
        engine::DelayedCalls::get().add(this, kQuadAfter, [this] {
            if (engine::GameObject* q = Quad.get()) q->setActive(true);
        });
    });
}
