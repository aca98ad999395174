/*
 * Builds and owns a vertex array, vertex buffer and index buffer for each cached mesh, in a map
 * keyed by the mesh's address. Get looks the entry up and, when it no longer matches its mesh, has
 * Free drop the old objects and Upload make new ones. Collect sweeps out old entries between
 * frames. Uploading and freeing call OpenGL, so the context must be current there, in the
 * destructor too.
 */
#include "render_gl/GlMeshCache.hpp"

#include <vector>

namespace render_gl {

namespace {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

constexpr long kUnusedFrames = 120;

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : m_Entries) Free(e);
}

const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<const engine::Mesh>& mesh, long frame) {
    if (!mesh || mesh->IsEmpty()) return nullptr;
    Entry& e = m_Entries[mesh.get()];
    // The map key is a bare address, so the weak pointer tells a new mesh from a dead one whose
    // address it took over. The index count compared is the mesh's own, not the uploaded one: if
    // Upload drops one triangle out of 9 indices, indexCount is 6, and comparing that with 9 would
    // upload the mesh again on each call.
    const bool stale = e.vao == 0 || e.source.lock() != mesh || e.vertexCount != mesh->VertexCount() ||
                       e.sourceIndexCount != mesh->indices.size();
    if (stale) {
        Free(e);
        Upload(e, *mesh);
        e.source = mesh;
    }
    e.lastUsed = frame;
    return &e;
}

void GlMeshCache::Collect(long frame) {
    if (frame % 60 != 0) return;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        // A mesh last drawn at frame 100 is 80 frames old at the sweep of frame 180 and stays; at
        // frame 240 it is 140 old and goes.
        if (it->second.source.expired() || frame - it->second.lastUsed > kUnusedFrames) {
            Free(it->second);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Upload(Entry& e, const engine::Mesh& mesh) {
    const std::size_t n = mesh.VertexCount();
    std::vector<Vertex> vertices(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = vertices[i];
        const engine::Vec3 p = mesh.positions[i];
        const engine::Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : engine::Vec3(0, 1, 0);
        const engine::Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vec2(0, 0);
        const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color(1, 1, 1, 1);
        v = Vertex{{p.x, p.y, p.z}, {nn.x, nn.y, nn.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    // Whole triangles only: with 7 indices the loop takes those at 0 and 3 and leaves out the last
    // index.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a < n && b < n && c < n) indices.insert(indices.end(), {a, b, c});
    }
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while e.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(indices.size());
    e.vertexCount = n;
    e.sourceIndexCount = mesh.indices.size();
}

void GlMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    // Zeroed names make a second Free do nothing and the next Get upload again.
    e.vao = e.vbo = e.ibo = 0;
}

}  // namespace render_gl
