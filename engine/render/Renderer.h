#pragma once
// Draws the scene and the 2D layer with OpenGL ES 3.0. One per process (Renderer::get()): the
// window's context is a process-wide resource and so is what lives on it. Created on first
// use, it holds GL objects only between init() and shutdown() (GraphicsWindow::close() calls
// shutdown()); main thread only.
//
// A frame, always in this order (then GraphicsWindow::swap()):
//   beginFrame(w, h)   the drawable size; stats and the 2D queue start empty
//   drawScene()        clear, then the 3D scene from Camera::main() (no camera: clear only)
//   ui().quad(...)...  2D calls, queued (any time between beginFrame and endFrame)
//   endFrame()         the picture through the camera's ScreenMaterial, then the 2D layer
//   screenshot(path)   optional, reads the finished frame
//
// The scene: every active, enabled MeshRenderer, as its model (a .glb) or, without one, its
// object's MeshFilter primitive placed by the object's Transform (position, rotation, lossy
// scale) and the filter's size and centre; coloured by the material's "_DiffuseColor" (else
// "_MainColor") times a model's own colours, textured by "_DiffuseTex" when that names a PNG
// resource (else by the model's texture). Skinned models are posed by their animator (see
// MeshRenderer). Lit by a directional light (the forward axis of the first active object
// named "DLight", else a default from above) and a hemisphere of ambient light, brighter from
// above, and soft contact shadows on the floor under what carries a ContactShadow. Skinned
// parts widen with blend shape 0 (primitives 35% wider across at 100; models by their first
// morph target; a posed skin is skinned on the CPU, one draw each). Opaque parts first: the
// background renderers (MeshRenderer::background: floors, walls) near to far, then the others
// batched by mesh (one instanced draw per mesh and texture); then outlines of objects under an
// active Highlighter; then the "_XRayColor" tint where x-ray renderers are hidden; then
// transparent parts (alpha < 1) back to front; then the code-filled meshes (DynamicMesh),
// unlit and blended. Parts outside the view are skipped (bounding sphere against the
// frustum), and round primitives small on screen use coarser meshes (Look::lodPixels).
//
// X-ray renderers: the MeshRenderer's `xray` flag, a renderer on one of the x-ray layers
// (setXRayLayers), or one whose object or an object above it has its x-ray flag on. Where one is hidden behind other
// geometry it is drawn again in "_XRayColor", once a pixel, and not where an x-ray part is itself in front (the stencil
// marks those; without stencil bits a character's own hidden parts tint too).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Batch2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ModelGpu.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Object.h"

namespace engine {

class Camera;
class GameObject;
class Highlighter;
class MeshRenderer;
struct ModelAsset;
struct ModelMesh;

class Renderer {
public:
    using RenderStats = engine::RenderStats;

    /// Tunables of the look; change them any time.
    struct Look {
        /// Ambient light from above and from below: a surface gets the blend by how far its
        /// normal points up (a wall the average of the two).
        Color sky{0.56f, 0.57f, 0.64f, 1};
        Color ground{0.34f, 0.33f, 0.32f, 1};
        Color light{0.62f, 0.60f, 0.56f, 1};  ///< the directional light at full facing
        Vec3 defaultLightEuler{50, -30, 0};   ///< degrees, when there is no "DLight"
        Color noCameraClear{0, 0, 0, 1};      ///< clear colour without a camera
        float outlineScale = 1.06f;           ///< the glow hull's size over a primitive's
        float outlineWidth = 0.03f;           ///< metres a model's glow hull stands out
        float flashHz = 2.0f;                 ///< the flashing glow's rate
        Color shadow{0.12f, 0.1f, 0.18f, 1};  ///< the colour contact shadows darken towards
        float shadowShift = 0.08f;            ///< metres a contact shadow falls away from the light
        float inflateAtFull = 0.35f;          ///< skinned widening at blend weight 100
        /// Round parts whose on-screen radius is below these many pixels use the coarser
        /// meshes (levels 1 and 2); llvmpipe's cost follows the triangle count.
        float lodPixels[2] = {40.0f, 16.0f};
    };

    static Renderer& get();

    /// Compiles the shaders and uploads the primitive meshes. Needs a current GLES 3.0 context
    /// (GraphicsWindow::open). False with the reason in `why`; then nothing is kept.
    bool init(std::string& why);
    /// Frees every GL object (textures, glyph atlas too). Before the context goes.
    void shutdown();
    bool ready() const { return m_ready; }

    void beginFrame(int width, int height);
    void drawScene();
    /// The 2D layer of this frame (see Batch2D).
    Batch2D& ui() { return m_ui; }
    void endFrame();

    /// Waits until the GPU has drawn everything queued (benchmarks time whole frames with it).
    void finish();
    /// Writes the finished frame (after endFrame, before swap) as a PNG. False when it cannot.
    bool screenshot(const std::string& pngPath);
    /// The finished frame as RGBA rows from the top; false when not ready.
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    const RenderStats& stats() const { return m_stats; }
    Look& look() { return m_look; }

    /// Draws, out of sight, once each way a frame can draw: every program under each pass's
    /// state, with each kind of vertex input and of texture. A driver that builds its shader
    /// variants when a draw first needs them (llvmpipe; many phone drivers on a new state) does
    /// it now instead of in the first frame of a scene. Into one pixel of the back buffer, which
    /// the next frame clears: call it after a frame is swapped (the launch screen's). Returns
    /// the draws made (0 when not ready); an info line says how long it took.
    int warmUp();
    /// One more of the draws warmUp leaves for later (glows, x-ray, see-through parts, ...),
    /// for a frame that has time, after the swap; false when none is left. Needs no warmUp
    /// before it: what a first frame draws has been built by then.
    bool warmUpStep();

    /// A global shader colour by name: "_XRayColor" (default 0, 1, 1, 0.375) tints the hidden
    /// parts of x-ray renderers.
    void setGlobalColor(std::string_view name, const Color& c);
    Color globalColor(std::string_view name) const;
    /// Renderers on these layers (a bit a layer) are x-ray renderers; none by default.
    void setXRayLayers(uint32_t mask) { m_xrayLayers = mask; }

private:
    Renderer();

    struct Instance {
        float row[3][4];  ///< the world matrix' top three rows (primitive or model space to world)
        float color[4];
        /// Primitives: x the capsule proportion q (0.5 for the others). Models: x how far the
        /// surface is pushed out along its normals (the glow hull), y blend shape 0's weight, z and
        /// w a pattern's repeats along the model's x and z.
        float params[4];
    };
    /// Opaque groups, in the order they are drawn (bits 47 and up of an item's key).
    /// The background comes first (keys below kGroupPlain, see backgroundKey).
    static constexpr uint64_t kGroupPlain = 1ull << 47, kGroupXRay = 1ull << 48;
    struct Item {
        uint64_t key;  ///< group, kind, level of detail or mesh, texture (see-through parts: scene order)
        float depth;   ///< distance along the camera's view
        PrimitiveKind kind;
        int lod;
        unsigned texture;
        const GpuModelMesh* mesh;  ///< a model's mesh, or null for the primitive `kind`
        int skinSlot;              ///< a posed skin's vertices this frame (m_skinSlots), or -1
        bool flat;                 ///< one colour a face
        Instance instance;
        int pattern = -1;  ///< a floor pattern painted over the face (shaders::patternIndex), or -1
    };
    /// The camera's view of this frame, for culling and the level of detail.
    struct View {
        Vec3 eye, right, up, forward;
        float nearClip, farClip;
        float planes[4][2];   ///< side planes in view space: (x or y, z) of each outward normal
        float pixelsPerUnit;  ///< screen pixels of one metre at one metre away
    };
    enum class Pass { Opaque, OpaqueXRay, Outline, XRay, Transparent };
    struct Draw {
        Pass pass;
        PrimitiveKind kind;
        int lod;
        unsigned texture;  ///< 0 = untextured
        int first, count;  ///< instance range
        const GpuModelMesh* mesh = nullptr;
        int skinSlot = -1;
        bool flat = false;
        int pattern = -1;
        bool background = false;  ///< an opaque draw of the background group
    };
    /// Per-frame constants shared by the scene programs (std140).
    struct FrameBlock {
        float viewProj[16];
        float lightDir[4];  ///< the direction the light travels, world space
        float lightColor[4];
        float sky[4];
        float ground[4];
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0, triangles = 0;
    };
    struct Program {
        unsigned id = 0;
        int uMode = -1, uColor = -1;
        float mode[2] = {-1, -1};  ///< the uMode last sent (x unlit, y override); -1 unknown
    };
    /// Binds a program and sets its mode, each only when it differs from what is set.
    void useProgram(Program& p, bool unlit, bool override);
    void bindVertexArray(unsigned vao);
    /// Forgets what is bound (at the start of the 3D pass: the 2D batch binds its own).
    void forgetBinds();

    void gather(const View& view);
    /// Adds the items of a renderer with a model; false when the model is missing.
    bool gatherModel(MeshRenderer& r, const View& v, float flash);
    /// Adds the one quad of a renderer whose surface is a pattern, stretched over its tiles.
    void gatherPattern(MeshRenderer& r, int pattern, const View& v, float flash);
    /// This frame's next skin slot for a skinned mesh posed by a palette; its index.
    int skinInto(const ModelMesh& mesh, int palette, float morph);
    struct SkinSlot;
    /// Poses a slot on the CPU into its buffer (at the slot's first draw).
    void poseSkin(SkinSlot& slot);
    /// The items of one placement of a model (one tile of it).
    void addModelItems(MeshRenderer& r, const ModelAsset& asset, const std::vector<GpuModelMesh>& gpu,
                       const Instance& base, int palette, const Vec3& lo, const Vec3& hi, float maxScale,
                       const Color& tint, bool xray, const Highlighter* glow, float flash, const View& v,
                       int pattern = -1);
    /// Culls by a bounding sphere; fills the view depth and the sphere's radius.
    bool visible(const View& v, const Vec3& centre, float radius, float& z) const;
    /// Appends the items' instances and their draws; with `splitXRay` the x-ray group of the
    /// opaque list becomes its own pass.
    void addDraws(Pass pass, const std::vector<Item>& items, bool splitXRay);
    void runDraw(const Draw& d, const Color* override, bool unlit);
    /// Contact shadows of this frame into m_shadows (culled by the view).
    void gatherShadows(const View& v, const Vec3& lightDir);
    void drawShadows();
    /// The code-filled meshes (DynamicMesh), each one draw.
    void drawDynamicMeshes();
    /// Their GL state (blended, depth tested, not written); the program and VAO are the caller's.
    void beginDynamicMeshes();
    struct WarmStep;
    static const std::vector<WarmStep>& warmSteps();
    static void copyColor(float out[4], const Color& c);
    /// The quad a floor pattern is painted on (see RendererGather.cpp).
    static std::shared_ptr<const ModelAsset> makePatternQuad();
    /// Draws warmSteps() [from, to); the draws made.
    int warm(size_t from, size_t to);
    /// Passes 3 to 7 of the scene (see drawScene) over this frame's instances and draws.
    void drawPasses(const FrameBlock& frame);
    void screenPass();
    /// The picture times k (k != 1), by blending.
    void multiplyPicture(float k);
    void softwareFlush();
    void clear(const Color& c);
    Vec3 lightDirection();
    Instance makeInstance(const MeshRenderer& r, const MeshFilter& f, float grow, const Color& c, const Vec3& pos,
                          const Quat& rot, const Vec3& scale) const;

    bool m_ready = false;
    Look m_look;
    uint32_t m_xrayLayers = 0;
    RenderStats m_stats;
    int m_width = 0, m_height = 0;
    bool m_sceneDrawn = false;
    bool m_softwareRaster = false;  ///< a CPU rasteriser (llvmpipe): flush between batches

    GpuMesh m_meshes[kPrimitiveKindCount][kPrimitiveLodCount];
    GpuMesh m_dynamic;                                ///< the buffers the code-filled meshes are streamed through
    Program m_lit[3];                                 ///< [0] untextured, [1] textured, [2] untextured with flat colour
    Program m_model[3];                               ///< models: [0] plain, [1] textured, [2] one colour a face
    Program m_pattern[shaders::kPatternCount];        ///< models painted with a floor pattern
    std::shared_ptr<const ModelAsset> m_patternQuad;  ///< the unit quad a pattern is painted on
    ModelGpu m_modelGpu;
    Program m_fill;    ///< full-screen multiply
    Program m_shadow;  ///< contact shadows
    unsigned m_boundProgram = 0, m_boundVao = ~0u;
    unsigned m_shadowVao = 0, m_shadowVbo = 0;
    size_t m_shadowCapacity = 0;
    unsigned m_frameUbo = 0, m_instanceVbo = 0, m_emptyVao = 0;
    size_t m_instanceCapacity = 0;
    TextureCache m_textures;
    Batch2D m_ui;

    // Per-frame lists, reused (cleared, never shrunk).
    std::vector<Item> m_opaque, m_outline, m_transparent;
    std::vector<Instance> m_instances;
    std::vector<Draw> m_draws;
    struct ShadowInstance {
        float a[4];  ///< centre x, y, z; forward x
        float b[4];  ///< half sizes x, z; softness; forward z
        float c[4];  ///< opacity; 1 for an ellipse
    };
    std::vector<ShadowInstance> m_shadows;
    std::vector<float> m_palettes;  ///< 12 floats a joint (three matrix rows), kMaxSkinJoints a skin
    /// Posed skins' vertices (position and normal, 6 floats a vertex), one buffer a skin drawn
    /// this frame; kept and reused from frame to frame.
    struct SkinSlot {
        unsigned vbo = 0;
        size_t bytes = 0;
        const ModelMesh* mesh = nullptr;  ///< what to pose (this frame)
        int palette = 0;
        float morph = 0;
        bool pending = false;  ///< not posed yet: at its first draw
    };
    std::vector<SkinSlot> m_skinSlots;
    size_t m_skinUsed = 0;
    std::vector<float> m_skinScratch;
    std::vector<unsigned char> m_readback;
    std::vector<MeshVertex> m_dynamicVertices;

    size_t m_warmNext = 0;                               ///< the next of warmSteps() to draw
    double m_warmLaterMs = 0, m_warmLaterLongestMs = 0;  ///< what warmUpStep took, in all and at most
    std::shared_ptr<ModelAsset> m_warmModel;             ///< warmUp's triangle, a model's vertex layout
    std::vector<std::pair<std::string, Color>> m_globals;
    Ref<GameObject> m_light;
};

}  // namespace engine
