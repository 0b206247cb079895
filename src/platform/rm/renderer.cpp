/*
 * Renders frame trees with an OpenGL 3.3 core context into an offscreen framebuffer of the
 * device's size. It keeps a second, colour-only "shown" framebuffer that Show and FillShown write
 * to and that windows are drawn from. Render collects lights and visuals from a root frame, sets
 * the pipeline state and uniforms, then draws meshes, mesh builders and camera-facing decals
 * before EndFrame tidies up. GPU buffers and textures are cached by object address, rebuilt when
 * the object's revision changes, and deleted in a sweep every 120 frames once their owners expire.
 * BeginDrawShown moves the single context onto a window; DrawOverlay, ReadDrawn and EndDrawShown
 * then work on that window without making the context current themselves, so they follow it.
 */
#include "platform/rm/renderer.h"

#include "platform/failure.h"
#include "platform/rm/frame.h"
#include "platform/rm/mesh.h"
#include "platform/rm/mesh_builder.h"
#include "platform/rm/shaders.h"
#include "platform/rm/texture.h"
#include "platform/rm/viewport.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLShaderProgram>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace rm {
namespace {

// GatherOwn passes at most this many non-ambient lights to the shaders, in gathering order, and
// drops the rest. Ambient lights are summed without limit.
constexpr int kMaxLights = 8;

// One vertex as the shaders take it; the same layout as a mesh record.
struct GpuVertex {
    Vector position;
    Vector normal;
    float u, v;
    uint32_t color;
};
// Only the size is checked. Prepare(Mesh) uploads mesh records as they are and reads them with
// GpuVertex's offsets, so the field order must agree too.
static_assert(sizeof(GpuVertex) == sizeof(MeshVertex));

struct GpuBatch {
    MaterialPtr material;
    TexturePtr texture;
    int32_t first;
    int32_t count;
};

// Buffers of one mesh builder or mesh, remade when its revision changes.
struct GpuMesh {
    // Shows whether the object at this address is gone, so a new object reusing the address is
    // uploaded afresh. Revision 0 means nothing has been uploaded yet.
    std::weak_ptr<const void> owner;
    uint64_t revision = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // The number of vertices the vbo has room for. Larger uploads reallocate; smaller ones
    // overwrite the start of the buffer.
    size_t vertexCapacity = 0;
    std::vector<GpuBatch> batches;  // index ranges (mesh) or vertex ranges (builder)
};

struct GpuTexture {
    std::weak_ptr<const void> owner;
    uint64_t revision = 0;
    GLuint name = 0;
    // -1 forces the filters to be set on the next Bind.
    int32_t quality = -1;
};

struct DrawItem {
    const Visual* visual;
    Matrix4 world;
};

struct LightItem {
    const Light* light;
    Matrix4 world;
};

// Fans the face from its first corner and sums the triangles' cross products. For the square
// (0,0,0), (1,0,0), (1,1,0), (0,1,0), each triangle gives (0,0,1), so the sum is (0,0,2) and the
// result is (0,0,1).
Vector FaceNormal(const Face& face, const std::vector<Vector>& positions) {
    Vector sum;
    const auto& corners = face.Corners();
    for (size_t i = 1; i + 1 < corners.size(); ++i)
        sum = sum + Cross(positions[corners[i].vertex] - positions[corners[0].vertex],
                          positions[corners[i + 1].vertex] - positions[corners[0].vertex]);
    return Normalize(sum);
}

// Left-handed view (x right, y up, z forward) to clip space; y is turned
// over so that the picture's rows run from the top.
Matrix4 ViewProjection(const Viewport& viewport, const Matrix4& camera) {
    // The far distance is kept at least 0.1% past the near one so that f - n is never zero. A
    // front of 1 and a back of 1 give f = 1.001.
    const float n = viewport.GetFront(), f = std::max(viewport.GetBack(), n * 1.001f);
    const float shorter = float(std::min(viewport.GetWidth(), viewport.GetHeight()));
    // At depth n, a point at distance field along the shorter side reaches the edge of the
    // picture. For 640x480, m[1][1] is -n/field and m[0][0] is 0.75 of n/field, so the wider side
    // shows proportionally more.
    const float scale = n / viewport.GetField();
    Matrix4 projection;
    projection.m[0][0] = scale * shorter / float(viewport.GetWidth());
    projection.m[1][1] = -scale * shorter / float(viewport.GetHeight());
    // Row-vector convention: w takes the view z, and z = n maps to depth -1 while z = f maps to
    // +1. For example, ((f+n)n - 2fn)/(f-n) = -n, which divides by w = n to give -1.
    projection.m[2][2] = (f + n) / (f - n);
    projection.m[2][3] = 1;
    projection.m[3][2] = -2 * f * n / (f - n);
    projection.m[3][3] = 0;
    Matrix4 unscaledCamera = camera;
    // Normalizing the first three rows removes the camera frame's scale, so a scaled camera does
    // not scale the view.
    for (int row = 0; row < 3; ++row) SetRow(unscaledCamera, row, Normalize(Row(camera, row)));
    return Multiply(Inverse(unscaledCamera), projection);
}

// Comes first among the bases of the state, so that the context outlives the
// function tables that hang on it.
struct OffscreenContext {
    QOpenGLContext context;
    QOffscreenSurface surface;
};

}  // namespace

struct Renderer::State : OffscreenContext, QOpenGLFunctions_3_3_Core {
    QOpenGLShaderProgram program;
    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    GLuint shownFramebuffer = 0, shownBuffer = 0;
    // While home is set, Current targets that window; otherwise it targets the offscreen surface.
    QWindow* home = nullptr;  // the window drawn into last, while it is shown
    QOpenGLShaderProgram overlayProgram;
    GLuint overlayTexture = 0, overlayVao = 0;
    QSize overlaySize;
    // Compared by address in DrawOverlay. A different overlay image forces a full upload even when
    // its size is the same.
    const QImage* overlayTaken = nullptr;  // the overlay whose pixels the texture holds
    GLuint decalVao = 0, decalVbo = 0;
    int width, height;
    RenderSettings settings;
    std::unordered_map<const void*, GpuMesh> meshes;
    std::unordered_map<const void*, GpuTexture> textures;
    std::vector<DrawItem> items;
    std::vector<DrawItem> decals;
    std::vector<LightItem> lights;
    std::vector<GpuVertex> scratch;
    std::vector<FrameVisit> walk;
    // Counts EndFrame calls since the last sweep of expired meshes and textures.
    uint64_t framesSincePurge = 0;

    // Uniform locations.
    int uWorld, uViewProjection, uLit, uFlat, uTextured, uTexture, uAmbientLight, uLightCount, uLightType, uLightColor,
        uLightPosition, uLightDirection, uLightCone, uEmissive, uSpecular, uMaterialAmbient, uPower, uEye;

    // The context stays on the window it last drew into: moving it between
    // drawables costs the window system a new buffer each time.
    bool Current() {
        QSurface* target = home ? static_cast<QSurface*>(home) : &surface;
        // Skips makeCurrent when the context is already current on the wanted drawable.
        if (QOpenGLContext::currentContext() == &context && context.surface() == target) return true;
        return context.makeCurrent(target);
    }
    void MakeCurrent() {
        if (!Current()) throw Failure(failure_number::ObjectNotSet, "The OpenGL context cannot be made current");
    }

    // A renderbuffer of the picture's size, attached to the bound framebuffer.
    GLuint AttachRenderbuffer(GLenum format, GLenum attachment) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        // Uses the device's width and height, so the rendered and shown pictures always match the
        // device size.
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
        return buffer;
    }
    // Reads `area` of one of the pictures (a framebuffer), which it must lie
    // in.
    void ReadPicture(GLuint picture, const QRect& area, uint8_t* destination, int stride);

    void CheckFramebuffer() {
        // Any incomplete framebuffer throws Failure and is not drawn into.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw Failure(failure_number::ObjectNotSet, "No render target of that size");
    }

    // ambient is a one-element array so that GatherOwn, called from inside the visitor, adds into
    // the caller's sum.
    void Gather(const Frame& root, const Matrix4& parentWorld, Vector ambient[1]) {
        // The root's world transform is its local transform times its parent's world. walk is
        // reused storage for the visit. Frames without the Draw traversal option gather nothing,
        // and the visitor returns false for them.
        VisitFrames(root, Multiply(root.LocalTransform(), parentWorld), walk,
                    [&](const Frame& frame, const Matrix4& world) {
                        if (!(frame.GetTraversalOptions() & traversal::Draw)) return false;
                        GatherOwn(frame, world, ambient);
                        return true;
                    });
    }

    void GatherOwn(const Frame& frame, const Matrix4& world, Vector ambient[1]) {
        for (const LightPtr& light : frame.Lights()) {
            if (light->GetType() == light_type::Ambient) {
                const ColorRGB c = light->GetColor();
                // Ambient lights add their colour whatever the light count.
                ambient[0] = ambient[0] + Vector{c.r, c.g, c.b};
            } else if (lights.size() < kMaxLights) {
                lights.push_back({light.get(), world});
            }
        }
        for (int32_t i = 0; i < frame.GetVisualCount(); ++i) {
            const Visual* visual = frame.GetVisual(i).get();
            // Builders are skipped unless rendering is enabled and they have faces. Meshes are
            // always drawn, textures become decals, and other visuals are ignored.
            if (const auto* builder = dynamic_cast<const MeshBuilder*>(visual)) {
                if ((builder->GetEnable() & enable::Render) && builder->GetFaceCount() > 0)
                    items.push_back({visual, world});
            } else if (dynamic_cast<const Mesh*>(visual)) {
                items.push_back({visual, world});
            } else if (dynamic_cast<const Texture*>(visual)) {
                decals.push_back({visual, world});
            }
        }
    }

    GpuMesh& Buffers(const void* key, const std::shared_ptr<const void>& owner) {
        GpuMesh& gpu = meshes[key];
        // A live vao with an expired owner means a new object took a freed one's address.
        // Resetting the revision makes Prepare rebuild everything, including a mesh's indices,
        // while reusing the GL names.
        if (gpu.owner.expired() && gpu.vao) gpu.revision = 0;  // a new object where a freed one was
        // The vao records the vbo, the ibo and the vertex layout once, so later draws bind only
        // the vao.
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ibo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            SetVertexLayout();
        }
        gpu.owner = owner;
        return gpu;
    }

    void SetVertexLayout() {
        const GLsizei stride = sizeof(GpuVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, u)));
        glEnableVertexAttribArray(3);
        // 0xAARRGGBB in memory is B, G, R, A.
        glVertexAttribPointer(3, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    }

    void Upload(GpuMesh& gpu, const std::vector<GpuVertex>& vertices) {
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        const GLsizeiptr bytes = GLsizeiptr(vertices.size() * sizeof(GpuVertex));
        // The buffer only grows. At capacity 300, an upload of 200 vertices rewrites the first 200
        // and leaves the rest unused, since no batch reaches past 200.
        if (vertices.size() > gpu.vertexCapacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, vertices.data(), GL_DYNAMIC_DRAW);
            gpu.vertexCapacity = vertices.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
        }
    }

    // A builder's faces as triangles, one vertex per corner, grouped by look.
    GpuMesh& Prepare(const MeshBuilder& builder) {
        GpuMesh& gpu = Buffers(&builder, builder.shared_from_this());
        if (gpu.revision == builder.Revision()) return gpu;
        scratch.clear();
        gpu.batches.clear();
        const auto& positions = builder.Positions();
        const auto& normals = builder.Normals();
        const auto& coordinates = builder.Coordinates();
        const auto& faces = builder.Faces();
        // Each new batch takes every later face with the same material and texture, adjacent or
        // not, marking them done so each face is emitted once.
        std::vector<bool> done(faces.size(), false);
        for (size_t f = 0; f < faces.size(); ++f) {
            if (done[f]) continue;
            GpuBatch batch{faces[f]->GetMaterial(), faces[f]->GetTexture(), int32_t(scratch.size()), 0};
            for (size_t g = f; g < faces.size(); ++g) {
                const Face& face = *faces[g];
                if (done[g] || face.GetMaterial() != batch.material || face.GetTexture() != batch.texture) continue;
                done[g] = true;
                const Vector flat = FaceNormal(face, positions);
                const auto& corners = face.Corners();
                // A face with k corners becomes k - 2 triangles and 3(k - 2) vertices, so a quad
                // gives six. A face with fewer than three corners gives none.
                for (size_t i = 1; i + 1 < corners.size(); ++i) {
                    for (const Face::Corner& corner : {corners[0], corners[i], corners[i + 1]}) {
                        // A negative or out-of-range normal index falls back to the face's own
                        // normal, so such corners shade flat.
                        const Vector normal = corner.normal >= 0 && size_t(corner.normal) < normals.size()
                                                  ? normals[corner.normal]
                                                  : flat;
                        // Texture coordinates are looked up by vertex index, so every corner
                        // sharing a position also shares its u and v.
                        scratch.push_back({positions[corner.vertex], normal, coordinates[corner.vertex].u,
                                           coordinates[corner.vertex].v, face.GetColor()});
                    }
                }
            }
            batch.count = int32_t(scratch.size()) - batch.first;
            // A batch whose faces produced no triangles is dropped, so every kept batch draws
            // something.
            if (batch.count > 0) gpu.batches.push_back(batch);
        }
        glBindVertexArray(gpu.vao);
        Upload(gpu, scratch);
        gpu.revision = builder.Revision();
        return gpu;
    }

    GpuMesh& Prepare(const Mesh& mesh) {
        GpuMesh& gpu = Buffers(&mesh, mesh.shared_from_this());
        if (gpu.revision == mesh.Revision()) return gpu;
        glBindVertexArray(gpu.vao);
        // Indices and batches are uploaded only when the revision is 0, on first use or after the
        // owner was reset. Later revisions re-upload only the vertex records.
        if (gpu.revision == 0) {
            const auto& indices = mesh.Indices();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
            gpu.batches.clear();
            for (const Mesh::Batch& b : mesh.Batches())
                gpu.batches.push_back({b.material, b.texture, b.firstIndex, b.indexCount});
        }
        const auto& records = mesh.Vertices();
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        const GLsizeiptr bytes = GLsizeiptr(records.size() * sizeof(MeshVertex));
        if (records.size() > gpu.vertexCapacity) {
            glBufferData(GL_ARRAY_BUFFER, bytes, records.data(), GL_DYNAMIC_DRAW);
            gpu.vertexCapacity = records.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, records.data());
        }
        gpu.revision = mesh.Revision();
        return gpu;
    }

    void Bind(const Texture& texture) {
        GpuTexture& gpu = textures[&texture];
        // As with meshes, an expired owner means a new texture at a reused address, so the picture
        // is uploaded again.
        if (gpu.owner.expired()) gpu.revision = 0;
        gpu.owner = texture.shared_from_this();
        if (!gpu.name) glGenTextures(1, &gpu.name);
        glBindTexture(GL_TEXTURE_2D, gpu.name);
        // A new revision replaces level 0 and regenerates the mipmaps. It also resets the stored
        // quality so the filters are applied to the new image.
        if (gpu.revision != texture.Revision()) {
            const QImage& picture = texture.Picture();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         picture.constBits());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            gpu.revision = texture.Revision();
            gpu.quality = -1;
        }
        if (gpu.quality != settings.textureQuality) {
            static constexpr std::array<GLint, 6> kMinify = {GL_NEAREST,
                                                             GL_LINEAR,
                                                             GL_NEAREST_MIPMAP_NEAREST,
                                                             GL_NEAREST_MIPMAP_LINEAR,
                                                             GL_LINEAR_MIPMAP_NEAREST,
                                                             GL_LINEAR_MIPMAP_LINEAR};
            // The quality is clamped to 0..5, so 7 acts as 5 and -1 acts as 0. Quality 4 minifies
            // with GL_LINEAR_MIPMAP_NEAREST and magnifies linearly.
            const size_t q = size_t(std::clamp(settings.textureQuality, 0, 5));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, kMinify[q]);
            // Qualities 0, 2 and 3 sample the nearest texel within a level when minifying, so they
            // magnify with GL_NEAREST too.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, q == 0 || q == 2 || q == 3 ? GL_NEAREST : GL_LINEAR);
            gpu.quality = settings.textureQuality;
        }
    }

    void SetLook(const MaterialPtr& material, const Texture* texture) {
        // With no material there is no emission or specular light, full ambient reflection and
        // power 0.
        const ColorRGB emissive = material ? material->GetEmissive() : ColorRGB{0, 0, 0};
        const ColorRGB specular = material ? material->GetSpecular() : ColorRGB{0, 0, 0};
        const ColorRGB ambient = material ? material->GetAmbient() : ColorRGB{1, 1, 1};
        glUniform3f(uEmissive, emissive.r, emissive.g, emissive.b);
        glUniform3f(uSpecular, specular.r, specular.g, specular.b);
        glUniform3f(uMaterialAmbient, ambient.r, ambient.g, ambient.b);
        glUniform1f(uPower, material ? material->GetPower() : 0);
        glUniform1i(uTextured, texture ? 1 : 0);
        // The texture goes to unit 0, which SetFrameUniforms selects and gives to the sampler.
        if (texture) Bind(*texture);
    }

    void SetLights(const Vector& ambient) {
        glUniform3f(uAmbientLight, ambient.x, ambient.y, ambient.z);
        glUniform1i(uLightCount, GLint(lights.size()));
        for (size_t i = 0; i < lights.size(); ++i) {
            const Light& light = *lights[i].light;
            // A light's position is the translation row of its world transform, and its direction
            // is the normalized z row.
            const Vector position = Row(lights[i].world, 3);
            const Vector direction = Normalize(Row(lights[i].world, 2));
            const ColorRGB c = light.GetColor();
            const GLint n = GLint(i);
            // Element n of each uniform array is addressed as the location of element 0 plus n.
            glUniform1i(uLightType + n, light.GetType());
            glUniform3f(uLightColor + n, c.r, c.g, c.b);
            glUniform3f(uLightPosition + n, position.x, position.y, position.z);
            glUniform3f(uLightDirection + n, direction.x, direction.y, direction.z);
            // Every spot light gets the same cone, taken from Light's constants.
            glUniform2f(uLightCone + n, std::cos(Light::kUmbra / 2), std::cos(Light::kPenumbra / 2));
        }
    }

    void DrawDecal(const Texture& texture, const Matrix4& world, const Matrix4& camera) {
        // The quad is spanned by the camera's right and up rows, so it always faces the camera.
        // Its corners are world positions, which is why DrawDecals sets an identity world matrix.
        const Vector right = Normalize(Row(camera, 0)), up = Normalize(Row(camera, 1));
        const Vector origin = Row(world, 3);
        const float w = texture.GetDecalWidth(), h = texture.GetDecalHeight();
        // The origin is a texture pixel placed at the frame's position. For a 64-pixel-wide
        // texture with origin x 32 and decal width 2, left is -1, so the quad spans -1 to 1.
        const float left = -w * float(texture.GetDecalOriginX()) / float(texture.GetWidth());
        const float top = h * float(texture.GetDecalOriginY()) / float(texture.GetHeight());
        const auto corner = [&](float x, float y, float u, float v) {
            return GpuVertex{origin + right * x + up * y, Vector{}, u, v, 0xFFFFFFFF};
        };
        // Two triangles, with v running from 0 at the top edge to 1 at the bottom.
        const GpuVertex quad[6] = {corner(left, top, 0, 0),         corner(left + w, top, 1, 0),
                                   corner(left + w, top - h, 1, 1), corner(left, top, 0, 0),
                                   corner(left + w, top - h, 1, 1), corner(left, top - h, 0, 1)};
        glBindVertexArray(decalVao);
        glBindBuffer(GL_ARRAY_BUFFER, decalVbo);
        // decalVbo was sized for exactly six vertices in the constructor, so this overwrites the
        // whole buffer.
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
        // No material and white vertex colour, so the decal shows its texture as it is, unlit.
        SetLook(nullptr, &texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }

    // The frame's lights and visuals, from `root` down; returns the sum of
    // its ambient lights.
    Vector Collect(const Frame& root) {
        items.clear();
        decals.clear();
        lights.clear();
        Vector ambient[1] = {};
        const FramePtr parent = root.GetParent();
        // Starting from the parent's world transform places the root where it sits in the scene,
        // not at the origin.
        Gather(root, parent ? parent->WorldTransform() : Matrix4{}, ambient);
        return ambient[0];
    }

    void SetPipelineState(const Viewport& viewport) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Because the projection turns y over, framebuffer row 0 holds the picture's top row. The
        // viewport, scissor, clear rectangles and reads therefore all count y downward from the
        // top.
        glViewport(viewport.GetX(), viewport.GetY(), viewport.GetWidth(), viewport.GetHeight());
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.GetX(), viewport.GetY(), viewport.GetWidth(), viewport.GetHeight());
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        // Culling stays off, so the winding reversed by the turned-over y hides no faces.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Wireframe applies only when the fill bits of the quality equal FillWireframe exactly.
        const bool wireframe = (settings.quality & quality::FillMask) == quality::FillWireframe;
        glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    }

    void SetFrameUniforms(const Matrix4& viewProjection, const Matrix4& camera, const Vector& ambient) {
        program.bind();
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
        // The eye position is the camera's translation row, which the shaders use for specular
        // light.
        const Vector eye = Row(camera, 3);
        glUniform3f(uEye, eye.x, eye.y, eye.z);
        glUniform1i(uTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(uLit, (settings.quality & quality::LightOn) ? 1 : 0);
        glUniform1i(uFlat, (settings.quality & quality::ShadeMask) == quality::ShadeFlat ? 1 : 0);
        SetLights(ambient);
    }

    void DrawItems() {
        for (const DrawItem& item : items) {
            glUniformMatrix4fv(uWorld, 1, GL_FALSE, &item.world.m[0][0]);
            // items holds only builders and meshes, so anything that is not a builder is taken as
            // a Mesh.
            if (const auto* builder = dynamic_cast<const MeshBuilder*>(item.visual))
                Draw(*builder);
            else
                Draw(static_cast<const Mesh&>(*item.visual));
        }
    }

    void Draw(const MeshBuilder& builder) {
        GpuMesh& gpu = Prepare(builder);
        glBindVertexArray(gpu.vao);
        for (const GpuBatch& batch : gpu.batches) {
            SetLook(batch.material, batch.texture.get());
            glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        }
    }

    void Draw(const Mesh& mesh) {
        GpuMesh& gpu = Prepare(mesh);
        glBindVertexArray(gpu.vao);
        for (const GpuBatch& batch : gpu.batches) {
            SetLook(batch.material, batch.texture.get());
            // batch.first counts indices, so it is turned into a byte offset into the bound ibo.
            glDrawElements(GL_TRIANGLES, batch.count, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(batch.first) * sizeof(uint32_t)));
        }
    }

    // Decals face the camera, unlit and filled whatever the quality.
    void DrawDecals(const Matrix4& camera) {
        if (decals.empty()) return;
        const Matrix4 identity;
        glUniformMatrix4fv(uWorld, 1, GL_FALSE, &identity.m[0][0]);
        // Decals are unlit whatever the quality. uLit is set again by SetFrameUniforms on the next
        // Render.
        glUniform1i(uLit, 0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        for (const DrawItem& decal : decals) DrawDecal(static_cast<const Texture&>(*decal.visual), decal.world, camera);
    }

    // Leaves the context as the clears and fills expect it.
    void EndFrame() {
        glBindVertexArray(0);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_SCISSOR_TEST);
        program.release();
        Purge();
    }

    void Purge() {
        // Only every 120th frame sweeps, so the GPU memory of a freed object lasts until the next
        // sweep at most.
        if (++framesSincePurge < 120) return;
        framesSincePurge = 0;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Renderer::Renderer(int width, int height) : state_(std::make_unique<State>()) {
    // Each side must be 1 to 16384 pixels, the same limit DirectDraw7::SetDisplayMode applies.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw Failure(failure_number::InvalidArgument, "Bad device size");
    State& s = *state_;
    s.width = width;
    s.height = height;
    const QSurfaceFormat format = Format();
    s.context.setFormat(format);
    s.surface.setFormat(format);
    s.surface.create();
    // Also throws when the context is created but reports a version below 3.3.
    if (!s.context.create() || !s.surface.isValid() || s.context.format().version() < qMakePair(3, 3))
        throw Failure(failure_number::ObjectNotSet, "No OpenGL 3.3 device is available");
    // The function table can be initialized only while the context is current, here on the
    // offscreen surface since home is still null.
    s.MakeCurrent();
    if (!s.initializeOpenGLFunctions()) throw Failure(failure_number::ObjectNotSet, "No OpenGL 3.3 functions");
    if (!s.program.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !s.program.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) || !s.program.link())
        throw Failure(failure_number::ObjectNotSet, "Shaders: " + s.program.log().toStdString());
    const auto at = [&](const char* name) { return s.program.uniformLocation(name); };
    s.uWorld = at("uWorld");
    s.uViewProjection = at("uViewProjection");
    s.uLit = at("uLit");
    s.uFlat = at("uFlat");
    s.uTextured = at("uTextured");
    s.uTexture = at("uTexture");
    s.uAmbientLight = at("uAmbientLight");
    s.uLightCount = at("uLightCount");
    s.uLightType = at("uLightType[0]");
    s.uLightColor = at("uLightColor[0]");
    s.uLightPosition = at("uLightPosition[0]");
    s.uLightDirection = at("uLightDirection[0]");
    s.uLightCone = at("uLightCone[0]");
    s.uEmissive = at("uEmissive");
    s.uSpecular = at("uSpecular");
    s.uMaterialAmbient = at("uMaterialAmbient");
    s.uPower = at("uPower");
    s.uEye = at("uEye");

    s.glGenFramebuffers(1, &s.framebuffer);
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    // The rendered picture has colour and a 24-bit depth buffer; the shown picture has colour
    // only.
    s.colorBuffer = s.AttachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0);
    s.depthBuffer = s.AttachRenderbuffer(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    s.CheckFramebuffer();
    s.glGenFramebuffers(1, &s.shownFramebuffer);
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.shownFramebuffer);
    s.shownBuffer = s.AttachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0);
    s.CheckFramebuffer();
    s.glViewport(0, 0, width, height);
    s.glClearColor(0, 0, 0, 1);
    // The shown picture starts black, so a display shows black until the first Show.
    s.glClear(GL_COLOR_BUFFER_BIT);
    // The rendered framebuffer is left bound, as every method that targets another framebuffer
    // restores it afterwards.
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);

    s.glGenVertexArrays(1, &s.decalVao);
    s.glGenBuffers(1, &s.decalVbo);
    s.glBindVertexArray(s.decalVao);
    s.glBindBuffer(GL_ARRAY_BUFFER, s.decalVbo);
    // The decal buffer is allocated once for six vertices; DrawDecal only overwrites it.
    s.glBufferData(GL_ARRAY_BUFFER, 6 * sizeof(GpuVertex), nullptr, GL_DYNAMIC_DRAW);
    s.SetVertexLayout();

    if (!s.overlayProgram.addShaderFromSourceCode(QOpenGLShader::Vertex, kOverlayVertexShader) ||
        !s.overlayProgram.addShaderFromSourceCode(QOpenGLShader::Fragment, kOverlayFragmentShader) ||
        !s.overlayProgram.link())
        throw Failure(failure_number::ObjectNotSet, "Shaders: " + s.overlayProgram.log().toStdString());
    s.overlayProgram.bind();
    // The overlay sampler reads texture unit 0, where DrawOverlay binds the overlay texture.
    s.overlayProgram.setUniformValue("uOverlay", 0);
    s.overlayProgram.release();
    s.glGenVertexArrays(1, &s.overlayVao);
    s.glGenTextures(1, &s.overlayTexture);
    s.glBindTexture(GL_TEXTURE_2D, s.overlayTexture);
    // Nearest filtering suits the overlay, which is made at the window's pixel size and drawn
    // unscaled.
    s.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    s.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    s.glBindTexture(GL_TEXTURE_2D, 0);

    s.glViewport(0, 0, width, height);
    s.glClearColor(0, 0, 0, 1);
    s.glClearDepth(1);
    s.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Renderer::~Renderer() {
    State& s = *state_;
    // If the context cannot be made current, it returns without deleting any GL object.
    if (!s.context.makeCurrent(&s.surface)) return;
    for (auto& [key, gpu] : s.meshes) {
        s.glDeleteVertexArrays(1, &gpu.vao);
        s.glDeleteBuffers(1, &gpu.vbo);
        s.glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [key, gpu] : s.textures) s.glDeleteTextures(1, &gpu.name);
    s.glDeleteVertexArrays(1, &s.decalVao);
    s.glDeleteBuffers(1, &s.decalVbo);
    s.glDeleteRenderbuffers(1, &s.colorBuffer);
    s.glDeleteRenderbuffers(1, &s.depthBuffer);
    s.glDeleteFramebuffers(1, &s.framebuffer);
    s.glDeleteRenderbuffers(1, &s.shownBuffer);
    s.glDeleteFramebuffers(1, &s.shownFramebuffer);
    s.glDeleteTextures(1, &s.overlayTexture);
    s.glDeleteVertexArrays(1, &s.overlayVao);

    s.context.doneCurrent();
}

int Renderer::Width() const { return state_->width; }
int Renderer::Height() const { return state_->height; }
void Renderer::SetSettings(const RenderSettings& settings) { state_->settings = settings; }

void Renderer::Clear(const QRect& area, int32_t flags) {
    State& s = *state_;
    s.MakeCurrent();
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    s.glEnable(GL_SCISSOR_TEST);
    s.glScissor(area.x(), area.y(), area.width(), area.height());
    // glClear honours the depth mask, so it is switched on here in case drawing left it off.
    s.glDepthMask(GL_TRUE);
    s.glClearColor(0, 0, 0, 1);
    s.glClear(((flags & clear::Target) ? GL_COLOR_BUFFER_BIT : 0) |
              ((flags & clear::ZBuffer) ? GL_DEPTH_BUFFER_BIT : 0));
    s.glDisable(GL_SCISSOR_TEST);
}

void Renderer::Fill(const QRect& area, uint32_t color) {
    State& s = *state_;
    s.MakeCurrent();
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    s.glEnable(GL_SCISSOR_TEST);
    s.glScissor(area.x(), area.y(), area.width(), area.height());
    // Only the colour channels of 0xAARRGGBB are used; the fill is always opaque.
    const ColorRGB c = ColorComponents(color);
    s.glClearColor(c.r, c.g, c.b, 1);
    s.glClear(GL_COLOR_BUFFER_BIT);
    // The clear colour goes back to black for Clear and for other fills.
    s.glClearColor(0, 0, 0, 1);
    s.glDisable(GL_SCISSOR_TEST);
}

void Renderer::Render(const Viewport& viewport, const Frame& root) {
    State& s = *state_;
    // A viewport without a camera throws before any GL call is made.
    if (!viewport.GetCamera()) throw Failure(failure_number::ObjectNotSet, "The viewport has no camera");
    s.MakeCurrent();
    const Vector ambient = s.Collect(root);
    const Matrix4 camera = viewport.GetCamera()->WorldTransform();
    s.SetPipelineState(viewport);
    s.SetFrameUniforms(ViewProjection(viewport, camera), camera, ambient);
    s.DrawItems();
    s.DrawDecals(camera);
    s.EndFrame();
}

namespace {

void ReadFramebuffer(QOpenGLFunctions_3_3_Core& gl, GLuint framebuffer, const QRect& area, uint8_t* destination,
                     int stride) {
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // The row length is the stride in pixels, so a QImage row of 2560 bytes reads 640 pixels per
    // row, and rows with padding are filled in place.
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, stride / 4);
    gl.glReadPixels(area.x(), area.y(), area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE, destination);
    // Reset so later reads use tightly packed rows again.
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

}  // namespace

void Renderer::State::ReadPicture(GLuint picture, const QRect& area, uint8_t* destination, int stride) {
    // The area must lie wholly inside the picture. QRect(0, 0, width + 1, height) throws, and so
    // does any area reaching past an edge.
    if (area.intersected(QRect(0, 0, width, height)) != area)
        throw Failure(failure_number::InvalidArgument, "Rectangle outside the picture");
    MakeCurrent();
    ReadFramebuffer(*this, picture, area, destination, stride);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Renderer::ReadPixels(const QRect& area, uint8_t* destination, int stride) {
    state_->ReadPicture(state_->framebuffer, area, destination, stride);
}

void Renderer::ReadShown(const QRect& area, uint8_t* destination, int stride) {
    state_->ReadPicture(state_->shownFramebuffer, area, destination, stride);
}

void Renderer::Show(const QRect& from, const QRect& to) {
    State& s = *state_;
    s.MakeCurrent();
    s.glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    s.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.shownFramebuffer);
    // Source and destination sizes may differ, and nearest filtering then scales the copy. Both
    // pictures share the same row order, so nothing is flipped.
    s.glBlitFramebuffer(from.left(), from.top(), from.left() + from.width(), from.top() + from.height(), to.left(),
                        to.top(), to.left() + to.width(), to.top() + to.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
}

void Renderer::FillShown(const QRect& area, uint32_t color) {
    State& s = *state_;
    s.MakeCurrent();
    // Filling the shown picture changes what the display draws without a Show, and leaves the
    // rendered picture as it was.
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.shownFramebuffer);
    s.glEnable(GL_SCISSOR_TEST);
    s.glScissor(area.x(), area.y(), area.width(), area.height());
    const ColorRGB c = ColorComponents(color);
    s.glClearColor(c.r, c.g, c.b, 1);
    s.glClear(GL_COLOR_BUFFER_BIT);
    s.glClearColor(0, 0, 0, 1);
    s.glDisable(GL_SCISSOR_TEST);
    s.glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
}

QSurfaceFormat Renderer::Format() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    // A frame never waits for the screen's refresh: the game runs frames as
    // fast as it can.
    format.setSwapInterval(0);
    return format;
}

void Renderer::BeginDrawShown(QWindow& window, const QSize& pixels) {
    State& s = *state_;
    // home is set first so that Current moves the context onto the window. On failure it goes back
    // to null so the offscreen surface is used again.
    s.home = &window;
    if (!s.Current()) {
        s.home = nullptr;
        throw Failure(failure_number::ObjectNotSet, "The OpenGL context cannot draw into the window");
    }
    // The window's own framebuffer as Qt exposes it for this context.
    const GLuint target = s.context.defaultFramebufferObject();
    s.glBindFramebuffer(GL_READ_FRAMEBUFFER, s.shownFramebuffer);
    s.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const bool scaled = pixels.width() != s.width || pixels.height() != s.height;
    // The destination y runs from pixels.height() to 0, which turns the picture over because the
    // window's rows run from the bottom. Linear filtering is used only when the window's size
    // differs from the device's.
    s.glBlitFramebuffer(0, 0, s.width, s.height, 0, pixels.height(), pixels.width(), 0, GL_COLOR_BUFFER_BIT,
                        scaled ? GL_LINEAR : GL_NEAREST);
    s.glBindFramebuffer(GL_FRAMEBUFFER, target);
    // The viewport covers the whole window for the overlay drawn next.
    s.glViewport(0, 0, pixels.width(), pixels.height());
}

void Renderer::EndDrawShown(QWindow& window) {
    State& s = *state_;
    // With a swap interval of 0, the swap shows the drawing without waiting for the screen's
    // refresh.
    s.context.swapBuffers(&window);
}

void Renderer::DrawOverlay(const QImage& overlay, const QRect& shown, const QRect& changed) {
    State& s = *state_;
    s.glActiveTexture(GL_TEXTURE0);
    s.glBindTexture(GL_TEXTURE_2D, s.overlayTexture);
    s.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A new size or a different image uploads the whole overlay. Otherwise only the changed
    // rectangle is uploaded: for changed (100, 50, 200, 20) that is 200x20 pixels, starting at
    // scanline 50 plus 400 bytes.
    if (s.overlaySize != overlay.size() || s.overlayTaken != &overlay) {
        s.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, overlay.width(), overlay.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       overlay.constBits());
        s.overlaySize = overlay.size();
        s.overlayTaken = &overlay;
    } else if (const QRect area = changed.intersected(overlay.rect()); !area.isEmpty()) {
        s.glPixelStorei(GL_UNPACK_ROW_LENGTH, int(overlay.bytesPerLine() / 4));
        s.glTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), area.y(), area.width(), area.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                          overlay.constScanLine(area.y()) + area.x() * 4);
        s.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    const QRect area = shown.intersected(overlay.rect());
    if (!area.isEmpty()) {
        s.overlayProgram.bind();
        s.glBindVertexArray(s.overlayVao);
        s.glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        s.glDisable(GL_DEPTH_TEST);
        s.glEnable(GL_BLEND);
        // The overlay's pixels are premultiplied, so the source is added whole and the picture
        // beneath is dimmed by the text's alpha.
        s.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        s.glEnable(GL_SCISSOR_TEST);
        // The scissor counts from the bottom. For an overlay 960 pixels high, an area at y 50 and
        // 20 high gets scissor y 890.
        s.glScissor(area.x(), overlay.height() - area.y() - area.height(), area.width(), area.height());
        // Draws four vertices from overlayVao, which was given no attribute buffers.
        s.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        s.glDisable(GL_SCISSOR_TEST);
        s.glDisable(GL_BLEND);
        s.glBindVertexArray(0);
        s.overlayProgram.release();
    }
    s.glBindTexture(GL_TEXTURE_2D, 0);
}

void Renderer::ReadDrawn(const QSize& pixels, uint8_t* destination, int stride) {
    State& s = *state_;
    ReadFramebuffer(s, s.context.defaultFramebufferObject(), QRect(QPoint(), pixels), destination, stride);
    // The window's rows run from the bottom.
    for (int top = 0, bottom = pixels.height() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(destination + top * stride, destination + top * stride + pixels.width() * 4,
                         destination + bottom * stride);
}

void Renderer::LeaveWindow(const QWindow& window) {
    State& s = *state_;
    // Only the window drawn into last matters. The context then returns to the offscreen surface
    // before that window goes.
    if (s.home != &window) return;
    s.home = nullptr;
    s.MakeCurrent();
}

}  // namespace rm
