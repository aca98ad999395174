/*
 * Keeps an offscreen framebuffer for each engine texture drawn into, in a map keyed by the
 * texture's address. Bind makes or remakes the entry and leaves its framebuffer bound for the
 * caller to draw into; ColorOf then hands out the colour texture for sampling. Collect drops
 * entries whose texture is gone, and Clear drops them all. Except for ColorOf, the work here needs
 * a current GL context.
 */
#include "render_gl/GlRenderTargets.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/RenderTexture.hpp"

namespace render_gl {

GlRenderTargets::~GlRenderTargets() {
    Clear();
}

void GlRenderTargets::Free(Entry& e) {
    if (e.fbo) glDeleteFramebuffers(1, &e.fbo);
    if (e.color) glDeleteTextures(1, &e.color);
    if (e.depth) glDeleteRenderbuffers(1, &e.depth);
    e.fbo = e.color = e.depth = 0;
}

void GlRenderTargets::Clear() {
    for (auto& [key, e] : m_Entries) Free(e);
    m_Entries.clear();
}

// The texture must not be null. One that is not a RenderTexture gets 24 depth bits.
bool GlRenderTargets::Bind(const std::shared_ptr<engine::Texture>& texture) {
    const auto* rt = dynamic_cast<const engine::RenderTexture*>(texture.get());
    const int depthBits = rt ? rt->DepthBits() : 24;
    Entry& e = m_Entries[texture.get()];
    const bool same = !e.source.expired() && e.source.lock() == texture && e.width == texture->Width() &&
                      e.height == texture->Height() && e.depthBits == depthBits;
    if (!same) {
        Free(e);
        e.source = texture;
        e.width = texture->Width();
        e.height = texture->Height();
        e.depthBits = depthBits;
        e.failed = false;
        glGenTextures(1, &e.color);
        glBindTexture(GL_TEXTURE_2D, e.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter reads mipmaps; with only level 0 defined, the texture would
        // be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &e.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, e.color, 0);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &e.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, e.depth);
            // A count of 16 gets a 16-bit buffer, any other positive count a 24-bit one, so 32
            // becomes 24.
            glRenderbufferStorage(GL_RENDERBUFFER,
                                  depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, e.width,
                                  e.height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, e.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("Render texture '{}' ({}x{}) cannot be drawn into; its cameras are skipped",
                               texture->Name(), e.width, e.height);
            e.failed = true;
        }
        // Cleared once, so a picture sampled before its camera's first frame is empty, not noise.
        if (!e.failed) {
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    // A refusal is remembered in the entry, so later calls with the same size and depth bits come
    // straight here without building or logging again.
    if (e.failed) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, e.fbo);
    return true;
}

GLuint GlRenderTargets::ColorOf(const engine::Texture& texture) const {
    const auto it = m_Entries.find(&texture);
    // An expired source means the entry was made for a dead texture whose address this one now
    // has, so its picture is not handed out.
    if (it == m_Entries.end() || it->second.failed || it->second.source.expired()) return 0;
    return it->second.color;
}

void GlRenderTargets::Collect(long frame) {
    if (frame % 60 != 0) return;
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        // There is no age limit as there is for meshes: the drawn picture exists only on the GPU
        // and could not be uploaded again.
        if (it->second.source.expired()) {
            Free(it->second);
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render_gl
