/*
 * Lays canvases out in canvas units, maps them to screen pixels, and uses the same frames for
 * pointer hits, so a touch meets what was drawn, turns aside. Drawing and hit testing both rebuild
 * the sorted canvas list, then walk each canvas's tree, drawing from bottom to top and hitting
 * from top to bottom. A press stores its widget, scroll view or joystick in members that later
 * moves and the release act on, until the release or a cancel clears them. The pointer calls
 * convert with the screen size set by the last draw or by setScreenSize, so that size has to be
 * current before they run.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Batch2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Multiplies red, green and blue only, so a pressed widget darkens without turning more
// transparent.
constexpr float kPressedTint = 0.8f;
constexpr float kDisabledAlpha = 0.5f;

// Local canvas units -> canvas units, per axis: what the localScales down the tree add up to.
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // A negative scale gives a negative size, and contains() and the clipping need a proper
    // rectangle, so the corner moves back by that size. With sx = -1 and tx = 0, x = 10 and width
    // = 20 become -10 and -20, then -30 and 20.
    Rect apply(const Rect& r) const {
        Rect out{r.x * sx + tx, r.y * sy + ty, r.width * sx, r.height * sy};
        if (out.width < 0) {  // a mirrored widget still covers a proper rectangle
            out.x += out.width;
            out.width = -out.width;
        }
        if (out.height < 0) {
            out.y += out.height;
            out.height = -out.height;
        }
        return out;
    }
};

// The object's own rectangle in its parent's local frame, and the frame its children live in.
struct Frame {
    Rect local;
    Affine toCanvas;
};

// The returned rectangle stays unscaled: children lay out against it as if there were no scale,
// and toCanvas alone carries the scaling. An object without a RectTransform takes over its
// parent's rectangle and scales about the middle.
Frame childFrame(const GameObject& o, const Rect& parentLocal, const Affine& parent) {
    const auto* rt = o.getComponent<RectTransform>();
    Frame f{rt ? rt->computeRect(parentLocal) : parentLocal, parent};
    const Vec3 s = o.transform().localScale();
    if (s.x == 1.0f && s.y == 1.0f) return f;
    const Vec2 pv = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    const float px = f.local.x + pv.x * f.local.width;
    const float py = f.local.y + pv.y * f.local.height;
    // q -> parent(P + (q - P) * s): scaling about the pivot, then the parent's own mapping.
    f.toCanvas.sx = parent.sx * s.x;
    // The offset below keeps the pivot where it was. With an unscaled parent, x = 100, width =
    // 200, a pivot of 0.5 and a scale of 0.5, px is 200 and tx is 100, so the edges 100 and 300
    // land on 150 and 250 around an unmoved 200.
    f.toCanvas.sy = parent.sy * s.y;
    f.toCanvas.tx = parent.tx + px * (1.0f - s.x) * parent.sx;
    f.toCanvas.ty = parent.ty + py * (1.0f - s.y) * parent.sy;
    return f;
}

// Climbs to the nearest Canvas and composes the frames on the way back down. It stops there with
// an identity mapping, just as draw() and findHit() start a canvas, so the result agrees with
// theirs and a canvas's own localScale has no effect.
Frame frameOf(const GameObject& o) {
    if (const auto* canvas = o.getComponent<Canvas>()) return {canvas->rect(), {}};
    const Transform* parent = o.transform().parent();
    // With no canvas anywhere above, the root is laid out in the default canvas rectangle.
    if (!parent) return childFrame(o, Canvas::defaultRect(), {});
    const Frame p = frameOf(parent->gameObject());
    return childFrame(o, p.local, p.toCanvas);
}

Vec2 referenceOf(const GameObject& o) {
    const auto* canvas = o.getComponentInParent<Canvas>();
    return canvas ? canvas->referenceResolution() : Canvas::kDefaultResolution;
}

// Alpha and interactability that fading groups above a canvas pass down to it (a nested canvas).
void groupsAbove(const GameObject& canvasObject, float& alpha, bool& interactable) {
    for (const Transform* t = canvasObject.transform().parent(); t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        alpha *= g->alpha();
        interactable = interactable && g->interactable();
    }
}

// A missing or disabled group blocks nothing. Unlike a group that is not interactable, one that
// merely lets raycasts through is not dimmed when drawn.
bool blocksInput(const CanvasGroup* g) { return g && g->enabled() && (!g->interactable() || !g->blocksRaycasts()); }

// Doubling and rounding turns a fraction of 0, 0.5 or 1 into the index 0, 1 or 2 handed to the
// batch.
int hAlignOf(Alignment a) { return static_cast<int>(std::lround(alignmentX(a) * 2.0f)); }
// Flipped, so that a fraction of 1 gives 0 and a fraction of 0 gives 2.
int vAlignOf(Alignment a) { return static_cast<int>(std::lround((1.0f - alignmentY(a)) * 2.0f)); }

// Built once per canvas in draw() and passed down the whole walk. It holds references to the batch
// and the measuring function, so it must not outlive that call.
struct DrawContext {
    Batch2D& batch;
    Vec2 reference;
    UiRenderer::Fit fit;
    const Selectable* pressed;  ///< null unless the pointer is over it
    const TextMeasure& measure;
};

// The same mapping as canvasToScreen, with the fit worked out once per canvas instead of once per
// object. The top edge, yMax, becomes the screen y: at reference height 1920, scale 0.5 and no
// offset, a rectangle from 0 to 100 starts at 910.
Rect toScreen(const DrawContext& ctx, const Rect& r) {
    return {ctx.fit.offsetX + r.x * ctx.fit.scale, ctx.fit.offsetY + (ctx.reference.y - r.yMax()) * ctx.fit.scale,
            r.width * ctx.fit.scale, r.height * ctx.fit.scale};
}

/// A turn about the screen's z (its local rotation), degrees counter-clockwise; 0 for none.
float turnOf(const GameObject& o) {
    const Quat q = o.transform().localRotation();
    // An unturned object leaves here without the conversion to Euler angles, and gives the exact 0
    // that drawImage compares against.
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    float z = o.transform().localEulerAngles().z;
    // Brings the angle to a signed turn: 270 becomes -90.
    return z > 180.0f ? z - 360.0f : z;
}

// `widget` is the Selectable on the image's own object, so pressing or disabling a button does not
// tint an icon that sits on a child.
void drawImage(const DrawContext& ctx, const Image& image, const Selectable* widget, bool groupsInteractable,
               float alpha, const Rect& screen, float turn, Vec2 pivot) {
    Color c = image.color();
    c.a *= alpha;
    if (widget) {
        if (widget == ctx.pressed) {
            c.r *= kPressedTint;
            c.g *= kPressedTint;
            c.b *= kPressedTint;
        }
        // The reasons do not add up: a widget that is both disabled and in a blocked group is
        // still halved just once, from 0.6 to 0.3.
        if (!widget->interactable() || !widget->enabled() || !groupsInteractable) c.a *= kDisabledAlpha;
    }
    if (c.a <= 0.0f) return;
    const FillMethod method = image.fillMethod();
    const float fill = image.fillAmount();
    // Only unfilled images turn; an image with a fill method falls through and is drawn upright.
    if (turn != 0.0f && method == FillMethod::None) {
        // Turned about its pivot (a needle about its foot): its middle goes round the pivot,
        // and the quad turns about its middle. On the screen y grows down: counter-clockwise
        // is a negative turn for the batch.
        const float a = turn * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
        // The pivot counts upwards from the bottom edge while screen y runs down, hence 1 -
        // pivot.y.
        const Vec2 p{screen.x + pivot.x * screen.width, screen.y + (1.0f - pivot.y) * screen.height};
        const Vec2 m = screen.center();
        const Vec2 d{m.x - p.x, m.y - p.y};
        // A middle 50 pixels above the pivot has d = (0, -50); a turn of 90 degrees moves it to 50
        // pixels left of the pivot, which is counter-clockwise as seen on the screen.
        const Vec2 moved{p.x + d.x * cs + d.y * sn, p.y - d.x * sn + d.y * cs};
        ctx.batch.quadRotated(
            {moved.x - screen.width * 0.5f, moved.y - screen.height * 0.5f, screen.width, screen.height}, -turn, c,
            image.sprite());
        return;
    }
    if (method == FillMethod::Radial360) {
        if (fill > 0.0f) ctx.batch.radial(screen, c, image.sprite(), fill);
        return;
    }
    // FillMethod::None passes through uncropped, so plain images are drawn by this path too.
    const UiRenderer::Cropped part = UiRenderer::cropFill(screen, method, fill);
    if (part.rect.width <= 0.0f || part.rect.height <= 0.0f) return;
    ctx.batch.quad(part.rect, c, image.sprite(), part.uv);
}

// Draws the object's image, then its text, then its children, which therefore cover both. `alpha`
// and `interactable` arrive with the groups above already applied, and are passed by value so that
// a group affects its own subtree and not its siblings.
void drawNode(const DrawContext& ctx, const GameObject& o, const Frame& frame, float alpha, bool interactable) {
    if (const auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha();
        interactable = interactable && g->interactable();
    }
    if (alpha <= 0.0f) return;  // nothing below can show

    const Rect screen = toScreen(ctx, frame.toCanvas.apply(frame.local));
    if (const auto* image = o.getComponent<Image>(); image && image->enabled()) {
        const auto* rt = o.getComponent<RectTransform>();
        drawImage(ctx, *image, o.getComponent<Selectable>(), interactable, alpha, screen, turnOf(o),
                  rt ? rt->pivot() : Vec2{0.5f, 0.5f});
    }
    if (const auto* text = o.getComponent<Text>(); text && text->enabled() && !text->text().empty()) {
        Color c = text->color();
        c.a *= alpha;
        // The font follows the vertical scale; the absolute value keeps a mirrored text from
        // getting a negative size.
        const float size = static_cast<float>(text->fontSize()) * ctx.fit.scale * std::fabs(frame.toCanvas.sy);
        const int h = hAlignOf(text->alignment()), v = vAlignOf(text->alignment());
        // Null means that nothing will show, which spares the fitting and turns off both the
        // outline and the text below.
        const FittedText* f =
            c.a > 0.0f && size > 0.0f ? &text->fitted(screen.width, screen.height, size, ctx.measure) : nullptr;
        if (const auto* outline = o.getComponent<Outline>(); f && outline && outline->enabled()) {
            Color oc = outline->effectColor();
            oc.a *= alpha;
            const float d = outline->effectDistance() * ctx.fit.scale;
            // Eight copies, shifted by d to each side and corner, go in before the text itself so
            // that it lies on top of them. They share its fitted string and size and so line up
            // with it.
            if (oc.a > 0.0f && d > 0.0f)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy)
                            ctx.batch.text(f->text, {screen.x + dx * d, screen.y + dy * d, screen.width, screen.height},
                                           f->size, oc, h, v);
        }
        // Drawn with the fitted size, which need not be the size asked for.
        if (f) ctx.batch.text(f->text, screen, f->size, c, h, v);
    }

    // A scroll view shows its content within its own rectangle only.
    const auto* scroll = o.getComponent<ScrollRect>();
    const bool clip = scroll && scroll->enabled();
    // Pushed after the object's own image and text, so it limits only the children. The loop below
    // must leave by `continue`, not by `return`, or the matching popClip would be missed.
    if (clip) ctx.batch.pushClip(screen);
    for (const Transform* t : o.transform().children()) {
        const GameObject& child = t->gameObject();
        if (!child.activeSelf() || child.isDestroying()) continue;
        if (child.getComponent<Canvas>()) continue;  // a nested canvas draws in its own turn
        const Frame f = childFrame(child, frame.local, frame.toCanvas);
        // Whatever a scroll view clips away entirely is not queued at all.
        if (clip) {
            // Judged by the child's own rectangle alone, and a skip drops everything below that
            // child as well. Rectangles that merely touch the edge are kept.
            const Rect r = toScreen(ctx, f.toCanvas.apply(f.local));
            if (r.x > screen.xMax() || r.xMax() < screen.x || r.y > screen.yMax() || r.yMax() < screen.y) continue;
        }
        drawNode(ctx, child, f, alpha, interactable);
    }
    if (clip) ctx.batch.popClip();
}

Selectable* widgetOf(GameObject& target) {
    // A tap on a button's icon or label presses the button.
    for (Transform* t = &target.transform(); t; t = t->parent()) {
        // The canvas object is itself examined before the climb stops, so a widget on it still
        // counts, but a widget outside a nested canvas does not.
        GameObject& o = t->gameObject();
        if (auto* s = o.getComponent<Selectable>()) return s;
        if (o.getComponent<Canvas>()) break;
    }
    return nullptr;
}

// The joystick members refer to fields of the Hit in findHit, so a joystick found in one canvas is
// remembered while lower canvases are searched.
struct HitContext {
    Vec2 point;  ///< canvas units
    Canvas* canvas;
    OnScreenJoystick*& joystick;
    GameObject*& joystickObject;
    Canvas*& joystickCanvas;
};

// Topmost first: children before their parent, later siblings before earlier ones.
GameObject* hitNode(HitContext& ctx, GameObject& o, const Frame& frame) {
    // A blocking group takes its whole subtree out of the search, so the tap can reach what lies
    // beneath.
    if (blocksInput(o.getComponent<CanvasGroup>())) return nullptr;
    // What a scroll view clips away takes no taps.
    if (const auto* scroll = o.getComponent<ScrollRect>();
        scroll && scroll->enabled() && !frame.toCanvas.apply(frame.local).contains(ctx.point))
        return nullptr;
    const auto& children = o.transform().children();
    for (size_t i = children.size(); i-- > 0;) {
        GameObject& child = children[i]->gameObject();
        if (!child.activeSelf() || child.isDestroying() || child.getComponent<Canvas>()) continue;
        // Children are tried before the object's own rectangle is tested, so a child that sticks
        // out of its parent can still be hit.
        if (GameObject* hit = hitNode(ctx, child, childFrame(child, frame.local, frame.toCanvas))) return hit;
    }
    if (!frame.toCanvas.apply(frame.local).contains(ctx.point)) return nullptr;
    if (auto* stick = o.getComponent<OnScreenJoystick>(); stick && stick->isActiveAndEnabled()) {
        // The joystick's area is a fallback, not a lid: a widget below it still gets the tap.
        if (!ctx.joystick) {
            ctx.joystick = stick;
            ctx.joystickObject = &o;
            ctx.joystickCanvas = ctx.canvas;
        }
        return nullptr;
    }
    const auto* image = o.getComponent<Image>();
    const auto* widget = o.getComponent<Selectable>();
    // A widget counts even while it is not interactable: it stops the tap here, and pointerDown
    // then decides whether to press it.
    if ((image && image->enabled() && image->raycastTarget()) || (widget && widget->enabled())) return &o;
    return nullptr;
}

}  // namespace

UiRenderer& UiRenderer::get() {
    static UiRenderer renderer;
    return renderer;
}

// Reference 1080 x 1920 on a 1920 x 1080 screen: the scale is 0.5625, the column is 607.5 wide and
// offsetX is 656.25. On a 1080 x 2400 screen the height would give 1.25 and a width of 1350, so
// the width decides instead: the scale is 1 and offsetY is 240.
UiRenderer::Fit UiRenderer::fit(Vec2 reference, int screenW, int screenH) {
    Fit f;
    // An empty reference or screen yields scale 1 and no offsets, which also keeps the divisions
    // by the scale in screenToCanvas and pointerMove away from zero.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screenW <= 0 || screenH <= 0) return f;
    const float w = static_cast<float>(screenW);
    const float h = static_cast<float>(screenH);
    f.scale = h / reference.y;
    if (reference.x * f.scale > w) f.scale = std::min(w / reference.x, h / reference.y);
    f.offsetX = (w - reference.x * f.scale) * 0.5f;
    f.offsetY = (h - reference.y * f.scale) * 0.5f;
    return f;
}

Vec2 UiRenderer::screenToCanvas(const Canvas& canvas, Vec2 px, int screenW, int screenH) {
    const Vec2 ref = canvas.referenceResolution();
    const Fit f = fit(ref, screenW, screenH);
    // The inverse of canvasToScreen: remove the offset, divide by the scale, then flip y against
    // the reference height.
    return {(px.x - f.offsetX) / f.scale, ref.y - (px.y - f.offsetY) / f.scale};
}

Rect UiRenderer::canvasToScreen(Vec2 reference, const Rect& r, int screenW, int screenH) {
    const Fit f = fit(reference, screenW, screenH);
    return {f.offsetX + r.x * f.scale, f.offsetY + (reference.y - r.yMax()) * f.scale, r.width * f.scale,
            r.height * f.scale};
}

Rect UiRenderer::canvasToScreen(const Canvas& canvas, const Rect& r, int screenW, int screenH) {
    return canvasToScreen(canvas.referenceResolution(), r, screenW, screenH);
}

Rect UiRenderer::drawnRect(const GameObject& object) {
    const Frame f = frameOf(object);
    return f.toCanvas.apply(f.local);
}

Rect UiRenderer::screenRect(const GameObject& object, int screenW, int screenH) {
    return canvasToScreen(referenceOf(object), drawnRect(object), screenW, screenH);
}

UiRenderer::Cropped UiRenderer::cropFill(const Rect& screen, FillMethod method, float fill) {
    Cropped out{screen, {0, 0, 1, 1}};
    // Clamped so that an amount outside 0 to 1 can neither stretch the rectangle nor read beyond
    // the sprite.
    fill = clamp01(fill);
    if (method == FillMethod::Horizontal) {
        out.rect.width = screen.width * fill;
        out.uv.width = fill;
    } else if (method == FillMethod::Vertical) {
        // Screen y runs down: the kept bottom part starts lower, and so does its uv.
        out.rect.height = screen.height * fill;
        // At y = 100, height = 200 and fill 0.25, the kept strip is 50 high and starts at 250,
        // with uv.y at 0.75, so the sprite is cut rather than squeezed.
        out.rect.y = screen.y + screen.height - out.rect.height;
        out.uv.y = 1.0f - fill;
        out.uv.height = fill;
    }
    return out;
}

void UiRenderer::setScreenSize(int screenW, int screenH) {
    m_screenW = screenW;
    m_screenH = screenH;
}

// Runs afresh for each draw and each hit search, so canvases switched off or being destroyed since
// the last one drop out.
void UiRenderer::collectCanvases() {
    m_canvases.clear();  // keeps its capacity: no allocation once the interface has settled
    auto& scenes = SceneManager::get();
    // The persistent scene comes first, so at equal sorting order its canvases lie below those of
    // the active scene.
    for (const Scene* scene : {&scenes.persistentScene(), &scenes.activeScene()})
        for (const auto& o : scene->objects()) {
            if (!o->activeInHierarchy() || o->isDestroying()) continue;
            if (auto* c = o->getComponent<Canvas>(); c && c->enabled()) m_canvases.push_back(c);
        }
    // Insertion sort: stable, allocation-free, and there are only a handful of canvases.
    for (size_t i = 1; i < m_canvases.size(); ++i) {
        Canvas* c = m_canvases[i];
        size_t j = i;
        // The strict comparison leaves equal orders as collected; with >= they would swap places.
        for (; j > 0 && m_canvases[j - 1]->sortingOrder() > c->sortingOrder(); --j) m_canvases[j] = m_canvases[j - 1];
        m_canvases[j] = c;
    }
}

void UiRenderer::draw(Batch2D& batch, int screenW, int screenH) {
    setScreenSize(screenW, screenH);
    collectCanvases();
    // The tint goes away while the pointer is off the pressed widget and returns when it comes
    // back, though m_pressed stays set.
    const Selectable* pressed = m_pressedInside ? m_pressed.get() : nullptr;
    // One pointer captured: the function keeps it inline, so a frame allocates nothing here.
    const TextMeasure measure = [&batch](std::string_view t, float px) { return batch.measure(t, px); };
    for (const Canvas* canvas : m_canvases) {
        const GameObject& root = canvas->gameObject();
        float alpha = 1.0f;
        bool interactable = true;
        // A nested canvas is drawn from its own root, so the fading of the groups around it has to
        // be gathered here.
        groupsAbove(root, alpha, interactable);
        const Vec2 ref = canvas->referenceResolution();
        const DrawContext ctx{batch, ref, fit(ref, screenW, screenH), pressed, measure};
        drawNode(ctx, root, Frame{canvas->rect(), {}}, alpha, interactable);
    }
}

UiRenderer::Hit UiRenderer::findHit(Vec2 screenPx) {
    collectCanvases();
    Hit hit;
    // Walks the draw order backwards, so the canvas drawn last is asked first and the search ends
    // at the first object hit.
    for (size_t i = m_canvases.size(); i-- > 0;) {
        Canvas* canvas = m_canvases[i];
        GameObject& root = canvas->gameObject();
        // Checks only the groups above the canvas; the group on the canvas object itself is
        // checked by hitNode.
        if (root.transform().parent() && !CanvasGroup::allowsInput(root.transform().parent()->gameObject())) continue;
        HitContext ctx{screenToCanvas(*canvas, screenPx, m_screenW, m_screenH), canvas, hit.joystick,
                       hit.joystickObject, hit.joystickCanvas};
        if (GameObject* o = hitNode(ctx, root, Frame{canvas->rect(), {}})) {
            hit.object = o;
            hit.widget = widgetOf(*o);
            hit.canvas = canvas;
            break;
        }
    }
    return hit;
}

GameObject* UiRenderer::hitTest(Vec2 screenPx) {
    const Hit hit = findHit(screenPx);
    // A recorded joystick was met before the object, and so lies above it.
    return hit.joystickObject ? hit.joystickObject : hit.object;
}

namespace {

// Keeps a scroll view's content within its extent: it moves no further than to show its first
// or its last children at the view's edge (and not at all when it fits).
void clampScroll(ScrollRect& scroll) {
    RectTransform* content = scroll.content();
    if (!content) return;
    const Rect view = UiRenderer::drawnRect(scroll.gameObject());
    bool any = false;
    float loX = 0, hiX = 0, loY = 0, hiY = 0;
    for (const Transform* t : content->transform().children()) {
        const GameObject& c = t->gameObject();
        if (!c.activeSelf() || c.isDestroying() || !c.getComponent<RectTransform>()) continue;
        const Rect r = UiRenderer::drawnRect(c);
        loX = any ? std::min(loX, r.x) : r.x;
        hiX = any ? std::max(hiX, r.xMax()) : r.xMax();
        loY = any ? std::min(loY, r.y) : r.y;
        hiY = any ? std::max(hiY, r.yMax()) : r.yMax();
        any = true;
    }
    Vec2 p = content->anchoredPosition();
    // With no children to measure there is no extent, and the position is left alone.
    if (!any) return;
    // Where the children would stand with the content at rest.
    const float restLoY = loY - p.y, restHiX = hiX - p.x;
    // The content moves up from rest until its lowest child meets the bottom of the view. With
    // view.y = 100 and a lowest edge at rest of -200, y may run from 0 to 300; if everything fits,
    // the upper limit is 0.
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, view.y - restLoY));
    // The mirror case: the content moves left from rest, so x runs from a negative limit up to 0.
    p.x = std::clamp(p.x, std::min(0.0f, view.xMax() - restHiX), 0.0f);
    content->setAnchoredPosition(p);
}

// Finds the nearest enabled scroll view, starting with the object itself and going no further than
// its canvas.
ScrollRect* scrollAbove(GameObject* o) {
    for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) {
        if (auto* s = t->gameObject().getComponent<ScrollRect>(); s && s->enabled()) return s;
        if (t->gameObject().getComponent<Canvas>()) break;
    }
    return nullptr;
}

// A press that moves this far (screen pixels) inside a scroll view drags it.
constexpr float kScrollSlop = 20.0f;

}  // namespace

bool UiRenderer::pointerDown(Vec2 screenPx) {
    // Ends a press that never got its release, so its joystick is let go before the new press
    // takes over. It also clears m_touching, which is why that is set afterwards.
    cancelPointer();
    m_touching = true;
    m_pointerAt = m_downAt = screenPx;
    const Hit hit = findHit(screenPx);
    if (InputField* field = m_editing.get(); field && hit.widget != field) {
        // Cleared before endEdit(), so that code running from there already finds no field being
        // edited here.
        m_editing.reset();
        field->endEdit();
    }
    // The scroll view is noted alongside any widget pressed below; pointerMove later settles which
    // of the two the gesture belongs to.
    if (ScrollRect* scroll = scrollAbove(hit.object)) {
        m_scroll = scroll;
        m_scrollFrom = m_scrollLast = screenPx;
        m_pointerHeld = true;
    }
    if (hit.widget && hit.widget->acceptsInput()) {
        m_pressed = hit.widget;
        m_pressedInside = true;
        m_pointerHeld = true;
        // A slider jumps to the pressed point at once; for other widgets this does nothing.
        dragSlider(screenPx);
        return true;
    }
    // Reached only when no widget took the press, which is how a button beneath the joystick's
    // area wins over it.
    if (hit.joystick &&
        hit.joystick->pointerDown(screenToCanvas(*hit.joystickCanvas, screenPx, m_screenW, m_screenH))) {
        m_joystick = hit.joystick;
        m_joystickCanvas = hit.joystickCanvas;
        m_pointerHeld = true;
        return true;
    }
    // An image (or a widget that is switched off) stops the tap even though nothing acts on it.
    return hit.object != nullptr;
}

void UiRenderer::pointerMove(Vec2 screenPx) {
    // Recorded even when nothing holds the pointer, because offerHeldPointer needs the current
    // position.
    m_pointerAt = screenPx;
    if (!m_pointerHeld) return;
    if (ScrollRect* scroll = m_scroll.get()) {
        const Vec2 moved{screenPx.x - m_scrollFrom.x, screenPx.y - m_scrollFrom.y};
        // The distance is straight-line and must exceed the slop: a move of (12, 16) is exactly 20
        // and still a press. Once dragging, coming back near the start does not end it.
        if (!m_scrolling && std::sqrt(moved.x * moved.x + moved.y * moved.y) > kScrollSlop) {
            // A drag, not a tap: what was pressed lets go without a click.
            m_scrolling = true;
            m_pressed.reset();
            m_pressedInside = false;
        }
        if (m_scrolling) {
            const Canvas* canvas = scroll->gameObject().getComponentInParent<Canvas>();
            // Pointer movement is in pixels and scrolling in canvas units; dividing by the scale
            // keeps the content under the finger.
            const float scale = canvas ? fit(canvas->referenceResolution(), m_screenW, m_screenH).scale : 1.0f;
            // Screen y grows downwards, the canvas's upwards.
            scroll->scrollBy({(screenPx.x - m_scrollLast.x) / scale, (m_scrollLast.y - screenPx.y) / scale});
            clampScroll(*scroll);
            // Updated only while dragging, so the first step also covers the distance spent on
            // passing the slop.
            m_scrollLast = screenPx;
            return;
        }
    }
    if (OnScreenJoystick* stick = m_joystick.get()) {
        if (const Canvas* canvas = m_joystickCanvas.get())
            stick->pointerMove(screenToCanvas(*canvas, screenPx, m_screenW, m_screenH));
        return;
    }
    if (m_pressed) {
        m_pressedInside = pressedIsUnderPointer(screenPx);
        // Called even when the pointer has left the slider, so a drag keeps following it sideways.
        dragSlider(screenPx);
    }
}

bool UiRenderer::pointerUp(Vec2 screenPx) {
    m_touching = false;
    m_scroll.reset();
    m_scrolling = false;
    if (!m_pointerHeld) return false;
    if (OnScreenJoystick* stick = m_joystick.get()) stick->pointerUp();
    Selectable* pressed = m_pressed.get();
    // Must be worked out before the resets, because pressedIsUnderPointer reads m_pressed.
    const bool inside = pressed && pressedIsUnderPointer(screenPx);
    m_pressed.reset();
    m_joystick.reset();
    m_joystickCanvas.reset();
    m_pointerHeld = false;
    m_pressedInside = false;
    // All pointer state is cleared by now, so a click handler that calls back into the renderer
    // finds no press in progress. After a scroll drag m_pressed was empty, and nothing is clicked.
    if (inside) {
        if (auto* button = dynamic_cast<Button*>(pressed))
            button->click();
        else if (auto* toggle = dynamic_cast<Toggle*>(pressed))
            toggle->click();
        else if (auto* field = dynamic_cast<InputField*>(pressed); field && field->beginEdit())
            m_editing = field;
    }
    return true;
}

// Searches at the point where the finger went down, as pointerDown would have, and then sends one
// move to the present point so the stick leans at once. A widget found there keeps the joystick
// from taking over.
bool UiRenderer::offerHeldPointer() {
    if (!m_touching || m_pointerHeld) return false;
    const Hit hit = findHit(m_downAt);
    if (hit.widget || !hit.joystick ||
        !hit.joystick->pointerDown(screenToCanvas(*hit.joystickCanvas, m_downAt, m_screenW, m_screenH)))
        return false;
    m_joystick = hit.joystick;
    m_joystickCanvas = hit.joystickCanvas;
    m_pointerHeld = true;
    hit.joystick->pointerMove(screenToCanvas(*hit.joystickCanvas, m_pointerAt, m_screenW, m_screenH));
    return true;
}

bool UiRenderer::typeKey(std::string_view key) {
    InputField* field = m_editing.get();
    if (!field || !field->isEditing()) return false;
    const bool took = field->typeKey(key);
    // The key itself may have ended the editing, in which case the field is let go.
    if (!field->isEditing()) m_editing.reset();
    return took;
}

// Leaves m_editing alone: the field being edited goes on taking keys after the pointer is dropped.
void UiRenderer::cancelPointer() {
    m_touching = false;
    m_scroll.reset();
    m_scrolling = false;
    if (OnScreenJoystick* stick = m_joystick.get()) stick->pointerUp();
    m_pressed.reset();
    m_joystick.reset();
    m_joystickCanvas.reset();
    m_pointerHeld = false;
    m_pressedInside = false;
}

Selectable* UiRenderer::pressed() const { return m_pressed.get(); }

bool UiRenderer::pressedIsUnderPointer(Vec2 screenPx) const {
    const Selectable* pressed = m_pressed.get();
    // A widget hidden while held counts as left, so releasing over its old place does not click
    // it.
    if (!pressed || !pressed->gameObject().activeInHierarchy()) return false;
    // Tests the rectangle only, not what lies on top of it, so something that appears above a held
    // widget does not stop its click.
    return screenRect(pressed->gameObject(), m_screenW, m_screenH).contains(screenPx);
}

void UiRenderer::dragSlider(Vec2 screenPx) {
    auto* slider = dynamic_cast<Slider*>(m_pressed.get());
    if (!slider || !slider->acceptsInput()) return;
    const Rect r = screenRect(slider->gameObject(), m_screenW, m_screenH);
    // A slider from x = 200 and 400 wide, touched at 300, is set to 0.25. An empty rectangle is
    // skipped, as it would divide by zero.
    if (r.width > 0.0f) slider->setNormalizedValue((screenPx.x - r.x) / r.width);
}

}  // namespace engine
