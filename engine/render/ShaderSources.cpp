/*
 * Holds the GLSL text of the scene, model, shadow, fill and 2D programs as constants and lists how
 * vertex text, fragment text and defines pair up. The scene, model and shadow vertex texts are
 * joined at compile time, so the frame block and shade() exist once. One fragment text serves both
 * scene and model programs; the defines pick its branches, and both stages of a program must get
 * the same defines or their varyings no longer match. glslSource puts the version and precision
 * lines in front, so the texts themselves carry neither.
 */
#include "engine/render/ShaderSources.h"

#include <array>
#include <cstddef>

namespace engine::shaders {

// The version line has to come before everything else, and the defines before the body that tests
// them. The #line directive restarts the count, so a compile error's line number is counted within
// the body, however many defines precede it. Empty defines just leave a blank line.
std::string glslSource(std::string_view body, std::string_view defines) {
    std::string src = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    src += defines;
    src += "\n#line 1\n";
    src += body;
    return src;
}

namespace {
// Two texts as one, at compile time (a program's body after the shared frame block).
template <size_t A, size_t B>
constexpr std::array<char, A + B - 1> join(const char (&a)[A], const char (&b)[B]) {
    // The first text loses its terminating zero and the second keeps its own, hence one char less
    // than both sizes. "ab" and "cd" (3 + 3) give 5 chars: c lands at index 2, over the dropped
    // zero, and the final zero at 4.
    std::array<char, A + B - 1> out{};
    for (size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
    for (size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
    return out;
}
template <size_t A, size_t B, size_t C>
constexpr std::array<char, A + B + C - 2> join(const char (&a)[A], const char (&b)[B], const char (&c)[C]) {
    // Two inner zeros are dropped here, so the third text starts at A + B - 2; a zero left between
    // the texts would end the C string early.
    std::array<char, A + B + C - 2> out{};
    for (size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
    for (size_t i = 0; i + 1 < B; ++i) out[A - 1 + i] = b[i];
    for (size_t i = 0; i < C; ++i) out[A + B - 2 + i] = c[i];
    return out;
}

// The frame's constants and the light, shared by the scene programs (put before each body).
constexpr char kFrameBlock[] = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    vec4 uLightDir;
    vec4 uLightColor;
    vec4 uSky;
    vec4 uGround;
};
// Light on a surface of world normal wn: the sun, and the hemisphere brighter from above.
vec3 shade(vec3 wn) {
    float d = max(dot(wn, -uLightDir.xyz), 0.0);
    return mix(uGround.rgb, uSky.rgb, 0.5 + 0.5 * wn.y) + uLightColor.rgb * d;
}
)";

// What the scene's and the models' vertex programs hand on, in their variants.
constexpr char kVertexOut[] = R"(
uniform vec4 uColor;
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
#ifdef PATTERN
out vec2 vTile;
#endif
)";

constexpr char kSceneBody[] = R"(
layout(location = 0) in vec4 aPos;     // xyz unit-cube position, w capsule half (+1, -1, 0)
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iRow0;    // per instance: world matrix rows
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;  // x: capsule proportion q; y: metres a texture repeat over (world-mapped)
uniform vec4 uMode;                    // x: 1 unlit; y: 1 draw uColor instead of the instance colour
void main() {
    float q = iParams.x;
    vec4 p = vec4(aPos.x, aPos.w * (0.5 - q) + aPos.y * 2.0 * q, aPos.z, 1.0);
    vec3 wp = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    gl_Position = uViewProj * vec4(wp, 1.0);
    vec4 c = uMode.y > 0.5 ? uColor : iColor;
    // The matrix is rotation times a diagonal scale: the normal goes through M * S^-2.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = vec3(aNormal.x, aNormal.y / (2.0 * q), aNormal.z);
    n /= max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
    vec3 wn = normalize(c0 * n.x + c1 * n.y + c2 * n.z);
    if (uMode.x < 0.5) c.rgb *= shade(wn);
    vColor = c;
#ifdef TEXTURED
    if (iParams.y > 0.0) {
        // Mapped by the world: floors and walls tile on without seams, whatever their size.
        vec3 an = abs(wn);
        vec2 w = an.y >= max(an.x, an.z) ? wp.xz : (an.x > an.z ? vec2(wp.z, -wp.y) : vec2(wp.x, -wp.y));
        vUV = w / iParams.y;
    } else {
        vUV = aUV;
    }
#endif
})";

// Models: vertex colours (a posed skin comes skinned on the CPU, its vertices in their own
// buffer: a software rasteriser shades vertices on one thread, and a skinning shader's
// gathers of joint matrices cost it far more than the same sums in C++).
constexpr char kModelBody[] = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 8) in vec4 iRow0;
layout(location = 9) in vec4 iRow1;
layout(location = 10) in vec4 iRow2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iParams;  // x: push along the normal (the glow hull); zw: a pattern's tiles
uniform vec4 uMode;                     // x: 1 unlit; y: 1 draw uColor instead of the colours
void main() {
    vec3 n = aNormal * inversesqrt(max(dot(aNormal, aNormal), 1e-12));  // a collapsed joint leaves no normal
    vec4 pm = vec4(aPos + n * iParams.x, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, pm), dot(iRow1, pm), dot(iRow2, pm), 1.0);
    vec4 c = uMode.y > 0.5 ? uColor : iColor * aColor;
    if (uMode.x < 0.5) {
        vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
        vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
        vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
        vec3 m = n / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
        c.rgb *= shade(normalize(c0 * m.x + c1 * m.y + c2 * m.z));
    }
    vColor = c;
#ifdef TEXTURED
    vUV = aUV;
#endif
#ifdef PATTERN
    // A floor pattern lies on the model's x and z (-0.5 to 0.5), repeated this many times.
    vTile = (aPos.xz + 0.5) * iParams.zw;
#endif
})";

// Contact shadows: a quad on the floor a shadow, its corners from gl_VertexID (a strip of four).
constexpr char kShadowBody[] = R"(
layout(location = 0) in vec4 iA;  // centre; forward x
layout(location = 1) in vec4 iB;  // half sizes; softness; forward z
layout(location = 2) in vec4 iC;  // opacity; round
out vec2 vP;
flat out vec4 vShape;             // half sizes, softness, round
flat out float vOpacity;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1) * 2.0 - 1.0, float((gl_VertexID >> 1) & 1) * 2.0 - 1.0);
    vec2 l = corner * iB.xy;
    // The object's right (fz, -fx) and forward (fx, fz) on the floor.
    vec2 w = vec2(iB.w * l.x + iA.w * l.y, -iA.w * l.x + iB.w * l.y);
    gl_Position = uViewProj * vec4(iA.x + w.x, iA.y, iA.z + w.y, 1.0);
    vP = corner;
    vShape = vec4(iB.xy, iB.z, iC.y);
    vOpacity = iC.x;
})";
// The frame block goes first because the bodies use uViewProj and shade(). The shadow text leaves
// out kVertexOut, having outputs of its own and no colour in its vertex stage.
constexpr auto kSceneText = join(kFrameBlock, kVertexOut, kSceneBody);
constexpr auto kModelText = join(kFrameBlock, kVertexOut, kModelBody);
constexpr auto kShadowText = join(kFrameBlock, kShadowBody);
}  // namespace

// These point into constexpr arrays of static lifetime, and the zero kept by join makes them
// ordinary C strings.
const char* const kSceneVertex = kSceneText.data();
const char* const kModelVertex = kModelText.data();
const char* const kShadowVertex = kShadowText.data();

// vColor is flat or smooth exactly as in kVertexOut, and TEXTURED wins over PATTERN if both are
// defined. Boards: p.y = 0.3 gives rows = 2.4, so row 2, 0.4 of the way across and clear of the
// gap that starts at 0.952. The low 16 hash bits put the joint between 0.1 and 0.5; the two high
// bytes shade the boards left and right of it, from 0.9 to just under 0.98. Coordinates must not
// be negative, because converting a negative float to uint is undefined.
const char* const kSceneFragment = R"(
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
#ifdef TEXTURED
in vec2 vUV;
uniform sampler2D uTex;
#endif
#ifdef PATTERN
in vec2 vTile;
// Four repeatable bytes for a piece's two numbers (few integer steps: each counts on every pixel).
uint pieceHash(uint a, uint b) {
    uint h = a * 374761393u + b * 668265263u + 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
// How light the floor is at a point, in tiles from its corner: a software rasteriser fills one
// large quad with this for far less than the thin triangles of the same boards. Without branches
// (a software rasteriser runs both sides of one).
float pattern(vec2 p) {
#if PATTERN == 1
    // Boards: eight rows a tile and two boards a row in each tile, the joint between them its
    // own in every row of every tile; a thin gap after each row and at each joint.
    float rows = p.y * 8.0;
    float row = floor(rows);
    float x = fract(p.x);
    uint h = pieceHash(uint(row), uint(p.x));
    float joint = 0.1 + 0.4 / 65536.0 * float(h & 0xFFFFu);
    float k = 0.9 + 0.08 / 256.0 * float((x < joint ? h >> 16 : h >> 24) & 0xFFu);
    return rows - row > 0.952 || abs(x - joint) < 0.003 ? 0.8 : k;
#else
    // Tiles: two by two a tile, each its own shade, grout along their right and lower edges.
    vec2 cells = p * 2.0;
    vec2 cell = floor(cells);
    vec2 inCell = cells - cell;
    float k = 0.95 + 0.04 / 65536.0 * float(pieceHash(uint(cell.x), uint(cell.y)) & 0xFFFFu);
    return max(inCell.x, inCell.y) > 0.976 ? 0.82 : k;
#endif
}
#endif
out vec4 oColor;
void main() {
#ifdef TEXTURED
    oColor = vColor * texture(uTex, vUV);
#elif defined(PATTERN)
    oColor = vec4(vColor.rgb * pattern(vTile), vColor.a);
#else
    oColor = vColor;
#endif
})";

// In the rectangle branch d is the distance from an inner rectangle shrunk by soft, so the fade
// ends exactly at the quad's edge. Half sizes 0.5 and 0.3 with softness 0.5 give soft = 0.15: at x
// = 0.425, y = 0 d is 0.075 and k is 0.5, and at x = 0.5 k is 0. The 1e-4 floor keeps smoothstep's
// two edges apart when the softness is 0.
const char* const kShadowFragment = R"(
in vec2 vP;
flat in vec4 vShape;
flat in float vOpacity;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    float k;
    if (vShape.w > 0.5) {
        k = 1.0 - smoothstep(1.0 - vShape.z, 1.0, length(vP));
    } else {
        // A rounded rectangle whose corners and edges fade over the softness.
        vec2 h = vShape.xy;
        float soft = max(vShape.z * min(h.x, h.y), 1e-4);
        vec2 q = abs(vP * h) - (h - soft);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
        k = 1.0 - smoothstep(0.0, soft, d);
    }
    oColor = vec4(uColor.rgb, vOpacity * k);
})";

// One triangle over the whole screen, from gl_VertexID alone.
const char* const kFillVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
})";
// The colour is the same at every pixel, so what happens to the picture beneath depends on the
// caller's blend state.
const char* const kFillFragment = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; })";

// Positions share uScreen's units, with the origin at the top left and y downwards, hence the
// flipped y. On an 800 by 600 screen (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out float vMode;
void main() {
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
    vMode = aMode;
})";

// With vMode above 0.5 the texture's red channel is taken as coverage and scales only alpha, which
// suits a one-channel glyph atlas. The texture is sampled in both modes, so a plain quad needs a
// white one bound to keep its vertex colour.
const char* const kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
in float vMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUV);
    oColor = vColor * (vMode > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
})";

// programs() picks these by index, so the order matters.
const char* const kSceneVariants[3] = {"", "#define TEXTURED 1", "#define FLAT 1"};
// Indexed by patternIndex's result, while the shader's PATTERN numbers start at 1: index 0 is
// PATTERN 1, and index 1 falls to the shader's #else branch.
const char* const kPatternVariants[kPatternCount] = {"#define FLAT 1\n#define PATTERN 1",
                                                     "#define FLAT 1\n#define PATTERN 2"};

// Names match exactly, case included. A new pattern needs its index here, a higher kPatternCount,
// a define string, a shader branch and an entry in programs().
int patternIndex(std::string_view name) {
    if (name == "boards") return 0;
    if (name == "tiles") return 1;
    return -1;
}

const std::vector<Program>& programs() {
    // Built on the first call and kept until exit; the entries only point to static text. Patterns
    // are paired with the model vertex text alone, since only that one writes vTile.
    static const std::vector<Program> all = {
        {"scene", kSceneVertex, kSceneFragment, kSceneVariants[0]},
        {"scene-textured", kSceneVertex, kSceneFragment, kSceneVariants[1]},
        {"scene-flat", kSceneVertex, kSceneFragment, kSceneVariants[2]},
        {"model", kModelVertex, kSceneFragment, kSceneVariants[0]},
        {"model-textured", kModelVertex, kSceneFragment, kSceneVariants[1]},
        {"model-flat", kModelVertex, kSceneFragment, kSceneVariants[2]},
        {"model-boards", kModelVertex, kSceneFragment, kPatternVariants[0]},
        {"model-tiles", kModelVertex, kSceneFragment, kPatternVariants[1]},
        {"shadow", kShadowVertex, kShadowFragment, ""},
        {"fill", kFillVertex, kFillFragment, ""},
        {"ui", kUiVertex, kUiFragment, ""},
    };
    return all;
}

}  // namespace engine::shaders
