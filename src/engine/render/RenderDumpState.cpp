// What the scene dump shows of the presentation components: what a person would see on screen or
// hear, and what a test checks.
#include "engine/core/SceneDump.hpp"
#include "engine/mesh/Mesh.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextMesh.hpp"

namespace engine {

std::string Camera::DumpState() const {
    std::string out = Orthographic() ? "orthographic size " + DumpNumber(OrthographicSize())
                                     : "fov " + DumpNumber(FieldOfView());
    out += ", clip " + DumpNumber(NearClipPlane()) + ".." + DumpNumber(FarClipPlane());
    // Compared by address, so at most one camera of the engine carries this mark.
    if (Camera::Main(GetEngine()) == this) out += ", main camera";
    return out;
}

std::string Renderer::DumpState() const {
    std::shared_ptr<Material> material = SharedMaterial();
    // Null both for an empty slot list and for a first slot holding nothing; in the second case
    // the dump ends here even if later slots are filled.
    if (!material) return "no material";
    std::string out =
        "material " + DumpText(material->Name()) + " colour " + DumpColor(material->GetMainColor());
    // Only the first slot is described; with three materials this adds "(+2 more)".
    if (MaterialCount() > 1) out += " (+" + std::to_string(MaterialCount() - 1) + " more)";
    return out;
}

std::string MeshRenderer::DumpState() const {
    const std::shared_ptr<const Mesh>& mesh = GetMesh();
    // The parentheses matter here: + binds tighter than ?:, so without them the joined text would
    // become part of the condition.
    return Renderer::DumpState() +
           (mesh ? ", mesh of " + std::to_string(mesh->TriangleCount()) + " triangles" : ", no mesh");
}

std::string ParticleSystem::DumpState() const {
    // Playing is tested first, so "paused" appears only when IsPlaying() is false, and "stopped"
    // when neither holds. The particle count is printed in each state.
    const char* state = IsPlaying() ? "playing" : IsPaused() ? "paused" : "stopped";
    return std::string(state) + ", " + std::to_string(ParticleCount()) + " alive";
}

std::string Animator::DumpState() const {
    std::string out = "state " + DumpText(CurrentStateName());
    for (const auto& [name, p] : m_Params) {
        out += ", " + name + "=";
        // The type tag picks which of f, i and b is read. Bool and Trigger share b, so a trigger
        // prints "true" for as long as b is set.
        switch (p.type) {
            case AnimatorParameterType::Float:
                out += DumpNumber(p.f);
                break;
            case AnimatorParameterType::Int:
                out += std::to_string(p.i);
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                out += p.b ? "true" : "false";
                break;
        }
    }
    return out;
}

std::string AudioSource::DumpState() const {
    std::string out = Clip() ? "clip " + DumpText(Clip()->name) : std::string("no clip");
    // Playing and muted are reported independently, so a source can read ", playing, muted"; a
    // test for audible sound has to look at both.
    out += IsPlaying() ? ", playing" : ", not playing";
    if (Loop()) out += ", loop";
    if (Mute()) out += ", muted";
    return out;
}

std::string TextMesh::DumpState() const {
    return DumpText(Text()) + (OverScene() ? ", over the scene" : "");
}

}  // namespace engine
