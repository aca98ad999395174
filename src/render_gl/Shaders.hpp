#pragma once
// The window's GLSL programs (3.3 core). Kept as text here so the window needs no shader files.
namespace render_gl::shaders {

// Meshes, particles, lines, trails and sprites: one lit, fogged, optionally textured pass.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;  // scale.xy, offset.zw
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uLightDirection;  // towards the light
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uUnlit;
uniform int uUseTexture;
uniform sampler2D uTexture;
uniform int uFogMode;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
out vec4 outColor;
void main() {
    vec4 base = uColor * vColor;
    if (uUseTexture != 0) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        // Two-sided: tubes are seen from inside as well as outside.
        float diffuse = abs(dot(n, uLightDirection));
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float edge = 1.0 - abs(dot(n, toEye));
        float rim = edge * edge * edge;
        rgb = base.rgb * (uAmbient + 0.35 + 0.55 * diffuse) + vec3(0.18 * rim);
    }
    if (uFogMode != 0) {
        float d = length(vWorld - uCameraPosition);
        float f = 0.0;
        if (uFogMode == 1) f = clamp((d - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
        else if (uFogMode == 2) f = 1.0 - exp(-uFogParams.z * d);
        else f = 1.0 - exp(-(uFogParams.z * d) * (uFogParams.z * d));
        rgb = mix(rgb, uFogColor, f);
    }
    outColor = vec4(rgb, base.a);
}
)";

// The sky: a full-screen triangle, coloured by the height of the view direction.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 outColor;
void main() {
    vec4 a = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uBottom, pow(-dir.y, 0.5));
    outColor = vec4(c, 1.0);
}
)";

// The canvas and 3D labels: vertex colour times the atlas's red channel (glyphs, and one white
// texel that solid quads sample).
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
out vec4 outColor;
void main() {
    outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace render_gl::shaders
