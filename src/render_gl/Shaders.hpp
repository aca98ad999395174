#pragma once
// The window's GLSL programs (3.3 core). Kept as text here so the window needs no shader files.
namespace render_gl::shaders {

// Meshes, particles, lines, trails and sprites: one lit, fogged, optionally textured pass. The
// light, the rim and the fog are worked out per vertex: on the software renderer the fragment
// work is the frame's cost, and the game's meshes are fine enough for the light to interpolate.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale.xy, offset.zw
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uUnlit;
uniform int uFogMode;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogParams;  // start, end, density
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;  // what the surface colour is multiplied by
out float vRim;   // added light at grazing angles
out float vFog;   // share of the fog colour
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vLight = vec3(1.0);
    vRim = 0.0;
    if (uUnlit == 0) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        // Two-sided: tubes are seen from inside as well as outside.
        float diffuse = abs(dot(n, uLightDirection));
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        float edge = 1.0 - abs(dot(n, toEye));
        vLight = uAmbient + 0.35 + 0.55 * diffuse;
        vRim = 0.18 * edge * edge * edge;
    }
    vFog = 0.0;
    if (uFogMode != 0) {
        float d = length(world.xyz - uCameraPosition);
        if (uFogMode == 1) vFog = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) vFog = 1.0 - exp(-uFogParams.z * d);
        else vFog = 1.0 - exp(-(uFogParams.z * d) * (uFogParams.z * d));
    }
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vRim;
in float vFog;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 outColor;
void main() {
    vec4 base = uColor * vColor;
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    outColor = vec4(mix(base.rgb * vLight + vec3(vRim), uFogColor, vFog), base.a);
}
)";

// The sky: a full-screen triangle, coloured by the height of the view direction. The direction
// through a pixel is linear across the screen, so the vertices work it out.
inline constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vDirection;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 a = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 outColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.5));
    outColor = vec4(c, 1.0);
}
)";

// The canvas and 3D labels: vertex colour times the atlas's red channel (glyphs, and one white
// texel that solid quads sample), times a whole texture's colour (raw images), or times the
// picture atlas's premultiplied colour (sprites' pictures, mode 2).
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uTextured;
out vec4 outColor;
void main() {
    if (uTextured == 2) {
        vec4 t = texture(uAtlas, vUv);
        outColor = vec4(vColor.rgb * (t.rgb / max(t.a, 1e-4)), vColor.a * t.a);
    } else if (uTextured != 0) outColor = vColor * texture(uAtlas, vUv);
    else outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace render_gl::shaders
