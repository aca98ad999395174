#pragma once
// The GPU copies of the engine's meshes. A mesh is uploaded the first time it is drawn and
// again only when it changes (another vertex or index count, or a new mesh object under the
// same address); copies of meshes nobody holds any more are freed once a second of frames.
//
// Layout of every vertex: position, normal, uv, colour (white when the mesh has no colours).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/mesh/Mesh.hpp"

namespace render_gl {

class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        std::weak_ptr<const engine::Mesh> source;
        std::size_t vertexCount = 0;
        std::size_t sourceIndexCount = 0;
        long lastUsed = 0;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The uploaded copy, ready to bind; null for an empty mesh.
    const Entry* Get(const std::shared_ptr<const engine::Mesh>& mesh, long frame);
    // Frees copies whose mesh is gone or unused for a while.
    void Collect(long frame);
    std::size_t Size() const { return m_Entries.size(); }

private:
    static void Upload(Entry& e, const engine::Mesh& mesh);
    static void Free(Entry& e);

    std::unordered_map<const engine::Mesh*, Entry> m_Entries;
};

}  // namespace render_gl
