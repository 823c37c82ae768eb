#include "engine/render/ShaderSources.h"

namespace engine::shaders {

std::string glslSource(std::string_view body, std::string_view defines) {
    std::string src = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    src += defines;
    src += "\n#line 1\n";
    src += body;
    return src;
}

const char* const kSceneVertex = R"(
layout(std140) uniform Frame {
    mat4 uViewProj;
    vec4 uLightDir;
    vec4 uLightColor;
    vec4 uAmbient;
};
layout(location = 0) in vec4 aPos;     // xyz unit-cube position, w capsule half (+1, -1, 0)
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 iRow0;    // per instance: world matrix rows
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;  // x: capsule proportion q
uniform vec4 uMode;                    // x: 1 unlit; y: 1 draw uColor instead of the instance colour
uniform vec4 uColor;
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif
#ifdef TEXTURED
out vec2 vUV;
#endif
void main() {
    float q = iParams.x;
    vec4 p = vec4(aPos.x, aPos.w * (0.5 - q) + aPos.y * 2.0 * q, aPos.z, 1.0);
    gl_Position = uViewProj * vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    vec4 c = uMode.y > 0.5 ? uColor : iColor;
    if (uMode.x < 0.5) {
        // The matrix is rotation times a diagonal scale: the normal goes through M * S^-2.
        vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
        vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
        vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
        vec3 n = vec3(aNormal.x, aNormal.y / (2.0 * q), aNormal.z);
        n /= max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-12));
        vec3 wn = normalize(c0 * n.x + c1 * n.y + c2 * n.z);
        float d = max(dot(wn, -uLightDir.xyz), 0.0);
        c.rgb *= uAmbient.rgb + uLightColor.rgb * d;
    }
    vColor = c;
#ifdef TEXTURED
    vUV = aUV;
#endif
})";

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
out vec4 oColor;
void main() {
#ifdef TEXTURED
    oColor = vColor * texture(uTex, vUV);
#else
    oColor = vColor;
#endif
})";

// One triangle over the whole screen, from gl_VertexID alone.
const char* const kFillVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
})";
const char* const kFillFragment = R"(
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; })";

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

const char* const kSceneVariants[3] = {"", "#define TEXTURED 1", "#define FLAT 1"};

const std::vector<Program>& programs() {
    static const std::vector<Program> all = {
        {"scene", kSceneVertex, kSceneFragment, kSceneVariants[0]},
        {"scene-textured", kSceneVertex, kSceneFragment, kSceneVariants[1]},
        {"scene-flat", kSceneVertex, kSceneFragment, kSceneVariants[2]},
        {"fill", kFillVertex, kFillFragment, ""},
        {"ui", kUiVertex, kUiFragment, ""},
    };
    return all;
}

}  // namespace engine::shaders
