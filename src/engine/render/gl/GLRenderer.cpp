/*
 * Draws the scene with OpenGL: Draw orders the cameras, RenderCamera sorts what each one sees into
 * lists, DrawItems and DrawParticles submit them, and DrawOverlay adds the 2D interface. Meshes
 * and textures are uploaded on first use and cached by address; a serial written back into the
 * asset tells its own entry from one left by an earlier object at that address. Skinning and blend
 * shapes are computed on the CPU, with buffers kept per renderer. Sweep frees idle entries, and
 * EndOfFrame answers screen captures. The GL context must be current throughout, destruction
 * included.
 */
#include "engine/render/gl/GLRenderer.h"

#include <epoxy/gl.h>
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/procedural/TextureGenerators.h"

namespace mimbelu {

namespace {
constexpr int kStride = 12;  // floats per vertex: position 3, normal 3, uv 2, colour 4
// Sweep runs on every 60th frame, so an unused entry goes 301 to 360 frames after its last use.
constexpr int64_t kEvictAfterFrames = 300;
// Starts at 1 because serial 0 marks an entry that was never uploaded. Meshes, textures and render
// targets draw from the same counter.
uint32_t g_serial = 1;

// Records the layout in the bound vertex array and ties it to the bound array buffer, so both must
// be bound before the call. The attributes start at floats 0, 3, 6 and 8, the order in which
// Interleave writes them.
void VertexLayout() {
  const GLsizei stride = kStride * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
}

// Positions and normals come in separately so that Deformed can pass its altered copies while uv
// and colour still come from the mesh. Short or absent lists are filled in per vertex: normal
// straight up, uv 0, colour white.
void Interleave(const Mesh& m, const std::vector<glm::vec3>& pos, const std::vector<glm::vec3>& nrm, std::vector<float>& out) {
  const size_t n = pos.size();
  out.resize(n * kStride);
  for (size_t i = 0; i < n; ++i) {
    float* v = &out[i * kStride];
    v[0] = pos[i].x; v[1] = pos[i].y; v[2] = pos[i].z;
    const glm::vec3 nn = i < nrm.size() ? nrm[i] : glm::vec3(0, 1, 0);
    v[3] = nn.x; v[4] = nn.y; v[5] = nn.z;
    const glm::vec2 uv = i < m.uv.size() ? m.uv[i] : glm::vec2(0.0f);
    v[6] = uv.x; v[7] = uv.y;
    const glm::vec4 c = i < m.colors.size() ? m.colors[i] : glm::vec4(1.0f);
    v[8] = c.r; v[9] = c.g; v[10] = c.b; v[11] = c.a;
  }
}

// Either the blend mode or the shader name is enough to put a material in the blended pass.
bool IsTransparent(const Material& m) { return m.blend == BlendMode::Transparent || m.shader == "transparent"; }

// A component is drawn when it is enabled, its object is active in the hierarchy, and its layer's
// bit is in the camera's mask.
bool Visible(const Component& c, uint32_t mask) {
  const GameObject& go = c.gameObject();
  return c.enabled() && go.activeInHierarchy() && (mask & LayerMask::Bit(go.layer));
}
}  // namespace

// Uniform locations, looked up once in Init. A name the linked shader does not use gives -1, which
// the glUniform calls ignore.
struct GLRenderer::Uniforms {
  GLint model, viewProj, normalMat, mainST, blendST, mainTex, blendTex, color, blend, lit;
  GLint eye, sky, equator, ground, lightCount, lightVector, lightColor, lightRange;
  GLint overlayScreen, overlayTex;
};

// u_ has to exist before Init, which writes the locations into it. When Init fails, ok_ stays
// false and Draw and EndOfFrame do nothing.
GLRenderer::GLRenderer() : u_(std::make_unique<Uniforms>()) { ok_ = Init(); }

GLRenderer::~GLRenderer() {
  for (auto* map : {&meshes_, &deformed_})
    for (auto& [k, g] : *map) {
      glDeleteVertexArrays(1, &g.vao);
      glDeleteBuffers(1, &g.vbo);
      glDeleteBuffers(1, &g.ebo);
    }
  for (auto& [k, t] : textures_) {
    glDeleteTextures(1, &t.id);
    // Only render targets have a framebuffer and a depth buffer; ordinary textures leave both at
    // 0.
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &dirt_);
  glDeleteVertexArrays(1, &streamVao_);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteBuffers(1, &streamEbo_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  glDeleteBuffers(1, &overlayEbo_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(overlayProgram_);
}

// Uploads the pixels as a new GL texture and leaves it bound to the active unit. The caller makes
// sure that pixels() holds width * height * 4 bytes. Wrap and filter are fixed here, so a later
// change to repeat or filter shows only after the next upload, which Apply triggers.
static uint32_t MakeTexture(const Texture& t) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  // The mipmapped minifying filter needs the full chain of levels generated below; without it the
  // texture is incomplete and cannot be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.filter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filter ? GL_LINEAR : GL_NEAREST);
  if (t.filter) glGenerateMipmap(GL_TEXTURE_2D);
  return id;
}

bool GLRenderer::Init() {
  std::string error;
  meshProgram_ = gl::CompileProgram(gl::kMeshVertex, gl::kMeshFragment, gl::GlslDialect::Core330, error);
  if (!meshProgram_) {
    Log::Error("Renderer: the mesh shader does not compile: " + error);
    return false;
  }
  overlayProgram_ = gl::CompileProgram(gl::kOverlayVertex, gl::kOverlayFragment, gl::GlslDialect::Core330, error);
  if (!overlayProgram_) {
    Log::Error("Renderer: the interface shader does not compile: " + error);
    return false;
  }
  auto& u = *u_;
  const GLuint p = meshProgram_;
  u.model = glGetUniformLocation(p, "uModel");
  u.viewProj = glGetUniformLocation(p, "uViewProjection");
  u.normalMat = glGetUniformLocation(p, "uNormalMatrix");
  u.mainST = glGetUniformLocation(p, "uMainST");
  u.blendST = glGetUniformLocation(p, "uBlendST");
  u.mainTex = glGetUniformLocation(p, "uMainTex");
  u.blendTex = glGetUniformLocation(p, "uBlendTex");
  u.color = glGetUniformLocation(p, "uColor");
  u.blend = glGetUniformLocation(p, "uBlend");
  u.lit = glGetUniformLocation(p, "uLit");
  u.eye = glGetUniformLocation(p, "uEye");
  u.sky = glGetUniformLocation(p, "uAmbientSky");
  u.equator = glGetUniformLocation(p, "uAmbientEquator");
  u.ground = glGetUniformLocation(p, "uAmbientGround");
  u.lightCount = glGetUniformLocation(p, "uLightCount");
  u.lightVector = glGetUniformLocation(p, "uLightVector");
  u.lightColor = glGetUniformLocation(p, "uLightColor");
  u.lightRange = glGetUniformLocation(p, "uLightRange");
  u.overlayScreen = glGetUniformLocation(overlayProgram_, "uScreen");
  u.overlayTex = glGetUniformLocation(overlayProgram_, "uTex");

  // White is bound where a material has no usable texture, so the colour alone shows. The dirt
  // texture stands in for a missing _BlendTex.
  white_ = MakeTexture(*Texture::Solid(2, 2, Color(1.0f)));
  dirt_ = MakeTexture(*MakeDirtTexture(64, 64, Color(0.42f, 0.3f, 0.18f, 1.0f), 0, 1));

  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glGenBuffers(1, &streamEbo_);
  // The vertex array remembers the element buffer bound while it is active, but not the array
  // buffer. That is why the drawing code later binds the array buffer itself and gets the element
  // buffer along with the vertex array.
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
  VertexLayout();

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glGenBuffers(1, &overlayEbo_);
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayEbo_);
  // The interface uses its own vertex format; offsetof keeps the attributes in step with Vertex2D
  // if its fields move.
  const GLsizei s2 = sizeof(Vertex2D);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, s2, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
  // Unbound so that a later element buffer binding does not alter the overlay's vertex array.
  glBindVertexArray(0);
  topLayer_ = LayerMask::NameToLayer("top");
  return true;
}

// Puts vertices and indices into g, creating its GL objects on first use. Vertices are replaced on
// every call, while indices are rebuilt only for a new mesh version or after the caller has
// cleared ranges. A deforming mesh therefore sends its vertices each frame but not its triangles.
void GLRenderer::FillBuffers(GpuMesh& g, const Mesh& mesh, const std::vector<float>& interleaved, bool dynamic) {
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    VertexLayout();
  } else {
    // Binding the vertex array brings its element buffer back as well, which the index upload
    // below relies on.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  if (g.version != mesh.version() || g.ranges.empty()) {
    std::vector<uint32_t> indices;
    g.ranges.clear();
    const uint32_t n = static_cast<uint32_t>(mesh.vertices.size());
    for (const auto& sub : mesh.submeshes) {
      const uint32_t first = static_cast<uint32_t>(indices.size());
      for (uint32_t i : sub) indices.push_back(i < n ? i : 0);  // a bad index draws a degenerate triangle
      // Each range is a start and a count in the shared index buffer, the count rounded down to
      // whole triangles. Submeshes of 6 and 8 indices give (0, 6) and (6, 6), and a third would
      // start at 14.
      g.ranges.emplace_back(first, static_cast<uint32_t>(sub.size() / 3 * 3));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
}

// Returns the cached buffers of an undeformed mesh, uploading only when the mesh is new here or
// its version has moved. A mesh edited without a version change keeps its old image on the GPU.
GLRenderer::GpuMesh* GLRenderer::Upload(const Mesh& mesh) {
  GpuMesh& g = meshes_[&mesh];
  g.lastUsed = frame_;
  if (g.serial != 0 && g.serial == mesh.gpuHandle && g.version == mesh.version()) return &g;
  // Either a fresh entry, or a different mesh now living at a cached address. It gets a new
  // serial, and clearing the ranges forces new indices even if the version numbers happen to
  // agree.
  if (g.serial == 0 || g.serial != mesh.gpuHandle) {
    g.serial = g_serial++;
    mesh.gpuHandle = g.serial;
    g.ranges.clear();
  }
  std::vector<float> data;
  Interleave(mesh, mesh.vertices, mesh.normals, data);
  FillBuffers(g, mesh, data, false);
  // Set only after FillBuffers, which compares the old value with the mesh to decide whether the
  // indices are stale.
  g.version = mesh.version();
  mesh.gpuVersion = g.version;
  return &g;
}

// Applies blend shapes and then bones on the CPU, giving this renderer its own vertex buffer. The
// renderer must be a SkinnedMeshRenderer, as RenderCamera checks, because the cast result is used
// directly. When bones were applied, model is reset to identity.
GLRenderer::GpuMesh* GLRenderer::Deformed(const Renderer& r, const Mesh& mesh, glm::mat4& model) {
  const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&r);
  const auto& weights = skinned->blendShapeWeights();
  const bool anyShape = std::any_of(weights.begin(), weights.end(), [](float w) { return w != 0.0f; });
  // Skinning needs bones, bind poses and one weight record per vertex; otherwise the mesh keeps
  // the renderer's transform.
  const bool skin = !skinned->bones.empty() && mesh.boneWeights.size() == mesh.vertices.size() && !mesh.bindPoses.empty();
  // With nothing to deform, the buffers shared by all users of the mesh will do.
  if (!anyShape && !skin) return Upload(mesh);

  std::vector<glm::vec3> pos = mesh.vertices;
  std::vector<glm::vec3> nrm = mesh.normals;
  nrm.resize(pos.size(), glm::vec3(0, 1, 0));
  for (size_t s = 0; s < weights.size() && s < mesh.blendShapes.size(); ++s) {
    // Weights run to 100, so 50 adds half of each delta. Several shapes add up on the same vertex.
    const float w = weights[s] / 100.0f;
    if (w == 0.0f) continue;
    const auto& shape = mesh.blendShapes[s];
    for (size_t i = 0; i < pos.size() && i < shape.deltaPositions.size(); ++i) pos[i] += shape.deltaPositions[i] * w;
    for (size_t i = 0; i < nrm.size() && i < shape.deltaNormals.size(); ++i) nrm[i] += shape.deltaNormals[i] * w;
  }
  // Each palette entry takes a vertex from mesh space through the bind pose into the bone's space,
  // and from there to the world by the bone's current matrix. Shapes were added first because
  // their deltas are in mesh space.
  if (skin) {
    std::vector<glm::mat4> palette(mesh.bindPoses.size(), glm::mat4(1.0f));
    const glm::mat4 fallback = r.transform().localToWorldMatrix();
    for (size_t b = 0; b < palette.size(); ++b) {
      const Transform* bone = b < skinned->bones.size() ? skinned->bones[b].Get() : nullptr;
      // A missing bone keeps its part on the renderer's own transform.
      palette[b] = (bone ? bone->localToWorldMatrix() : fallback) * mesh.bindPoses[b];
    }
    for (size_t i = 0; i < pos.size(); ++i) {
      const auto& bw = mesh.boneWeights[i];
      glm::mat4 m(0.0f);
      float total = 0;
      // Blends up to four bone matrices by weight. The sum is not divided by total, so a vertex's
      // weights are expected to add up to 1.
      for (int k = 0; k < 4; ++k) {
        if (bw.weight[k] <= 0.0f) continue;
        // Keeps a bone index inside the palette: with 20 bind poses, index 25 uses entry 19.
        const size_t b = static_cast<size_t>(std::clamp(bw.bone[k], 0, static_cast<int>(palette.size()) - 1));
        m += palette[b] * bw.weight[k];
        total += bw.weight[k];
      }
      // A vertex without weights would collapse to the origin under the zero matrix, so it follows
      // the renderer's own transform.
      if (total <= 0.0f) m = fallback;
      pos[i] = glm::vec3(m * glm::vec4(pos[i], 1.0f));
      nrm[i] = glm::mat3(m) * nrm[i];
    }
    model = glm::mat4(1.0f);  // skinned vertices are already in world space
  }
  current_.skinnedVertices += static_cast<int>(pos.size());
  // Kept per renderer so that its allocation is reused from frame to frame.
  auto& data = scratch_[&r];
  Interleave(mesh, pos, nrm, data);
  GpuMesh& g = deformed_[&r];
  g.lastUsed = frame_;
  if (g.serial != mesh.gpuHandle || g.version != mesh.version()) g.ranges.clear();
  FillBuffers(g, mesh, data, true);
  g.version = mesh.version();
  g.serial = mesh.gpuHandle;
  return &g;
}

// Finds the GL texture for an asset, uploading it if needed. An upload binds to the active texture
// unit, so callers select the unit first and then bind the returned id.
uint32_t GLRenderer::TextureId(const Texture* t) {
  if (!t || t->width() <= 0 || t->height() <= 0) return white_;
  // A render texture's picture is made on the GPU, so it takes the target path and its CPU pixels
  // are not uploaded.
  if (dynamic_cast<const RenderTexture*>(t)) return Target(*t).id;
  GpuTexture& g = textures_[t];
  g.lastUsed = frame_;
  if (g.serial != 0 && g.serial == t->gpuHandle && g.version == t->version()) return g.id;
  // Too few bytes for the stated size would make the upload read past the end of the vector; white
  // is used instead.
  if (t->pixels().size() < static_cast<size_t>(t->width()) * t->height() * 4) return white_;
  // The old texture is replaced whole, so a changed size, wrap or filter takes effect with the new
  // version.
  if (g.id) glDeleteTextures(1, &g.id);
  g.id = MakeTexture(*t);
  g.serial = g_serial++;
  t->gpuHandle = g.serial;
  g.version = t->version();
  t->gpuVersion = g.version;
  return g.id;
}

// Returns the framebuffer set for a render texture, building it on first use and again when the
// size changes. The pixel version is not compared, because the contents come from cameras.
GLRenderer::GpuTexture& GLRenderer::Target(const Texture& rt) {
  GpuTexture& g = textures_[&rt];
  g.lastUsed = frame_;
  if (g.serial != 0 && g.serial == rt.gpuHandle && g.width == rt.width() && g.height == rt.height()) return g;
  if (g.id) glDeleteTextures(1, &g.id);
  if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
  if (g.depth) glDeleteRenderbuffers(1, &g.depth);
  g.width = std::max(1, rt.width());
  g.height = std::max(1, rt.height());
  glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Null data only reserves storage; the contents are undefined until a camera clears or draws
  // into it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Cameras drawing here need depth testing too. A renderbuffer is enough because the depth is not
  // sampled afterwards.
  glGenRenderbuffers(1, &g.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error(fmt::format("Renderer: the render texture {}x{} is not usable", g.width, g.height));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  g.serial = g_serial++;
  rt.gpuHandle = g.serial;
  // Publishes the GL names on the asset; they are written again whenever the target is rebuilt.
  if (auto* r = dynamic_cast<const RenderTexture*>(&rt)) {
    r->gpuFramebuffer = g.fbo;
    r->gpuDepth = g.depth;
  }
  return g;
}

// Sends one material's state to the mesh program, which must already be in use. Absent properties
// get neutral values: colour white and blend 0. Any shader name other than "unlit" is drawn lit.
void GLRenderer::SetMaterial(const Material& m) {
  auto& u = *u_;
  const Color c = m.HasProperty("_Color") ? m.GetColor("_Color") : Color(1.0f);
  glUniform4fv(u.color, 1, glm::value_ptr(c));
  const glm::vec2 s = m.GetTextureScale("_MainTex"), o = m.GetTextureOffset("_MainTex");
  // Scale goes in xy and offset in zw of a single vector.
  glUniform4f(u.mainST, s.x, s.y, o.x, o.y);
  const glm::vec2 bs = m.GetTextureScale("_BlendTex"), bo = m.GetTextureOffset("_BlendTex");
  glUniform4f(u.blendST, bs.x, bs.y, bo.x, bo.y);
  glUniform1f(u.blend, m.HasProperty("_Blend") ? m.GetFloat("_Blend") : 0.0f);
  glUniform1i(u.lit, m.shader == "unlit" ? 0 : 1);
  // Units 0 and 1 match the sampler numbers RenderCamera sets for uMainTex and uBlendTex.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture().get()));
  glActiveTexture(GL_TEXTURE1);
  const auto blendTex = m.GetTexture("_BlendTex");
  glBindTexture(GL_TEXTURE_2D, blendTex ? TextureId(blendTex.get()) : dirt_);
  // Unit 0 is made active again so that later binds and uploads land where other code expects
  // them.
  glActiveTexture(GL_TEXTURE0);
}

// Draws one list with the mesh program in use, sorting it in place first. It leaves depth writes
// on and blending off.
void GLRenderer::DrawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, bool transparent) {
  auto& u = *u_;
  if (transparent) {
    // Blending depends on order, so the farthest goes first. Depth writes are off so that blended
    // surfaces do not hide each other, while the depth test still hides them behind opaque ones.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    // Fewer state changes: group by material.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.material < b.material; });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const Material* bound = nullptr;
  for (const auto& it : items) {
    // Uniforms stay set between draws, so neighbours with the same material skip the whole setup.
    if (it.material != bound) {
      SetMaterial(*it.material);
      bound = it.material;
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(it.model));
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) gives (0.5, 1, 1) for normals.
    const glm::mat3 nm = glm::inverseTranspose(glm::mat3(it.model));
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    // The range start counts indices but GL wants bytes: a start of 6 becomes offset 24.
    const auto [first, count] = it.mesh->ranges[static_cast<size_t>(it.submesh)];
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    ++current_.drawCalls;
    current_.triangles += static_cast<int>(count / 3);
  }
  // Needed beyond this list: glClear leaves the depth buffer untouched while depth writes are off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Builds a camera-facing square for each particle and draws each system in one call through the
// shared stream buffers. The mesh program must be in use.
void GLRenderer::DrawParticles(const std::vector<ParticleSystem*>& systems, const Camera& cam, const glm::mat4& viewProj,
                               uint32_t mask) {
  auto& u = *u_;
  // Building the corners from the camera's own axes turns every square towards the view.
  const glm::vec3 right = cam.transform().right(), up = cam.transform().up();
  std::vector<float> v;
  std::vector<uint32_t> idx;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  for (ParticleSystem* ps : systems) {
    if (!Visible(*ps, mask) || ps->particles().empty()) continue;
    v.clear();
    idx.clear();
    // World-space particles already hold final positions; the others follow their system's
    // transform. Only the centre is transformed, so an object's scale does not change the size of
    // its particles.
    const glm::mat4 local = ps->worldSpace ? glm::mat4(1.0f) : ps->transform().localToWorldMatrix();
    for (const Particle& p : ps->particles()) {
      const glm::vec3 c = glm::vec3(local * glm::vec4(p.position, 1.0f));
      // The corners lie at -1 and 1, so half the size gives the full width: size 2 spans from -1
      // to 1 around the centre.
      const float h = ps->SizeAt(p) * 0.5f;
      const Color col = ps->ColorAt(p);
      const uint32_t base = static_cast<uint32_t>(v.size() / kStride);
      const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (const auto& k : corners) {
        const glm::vec3 q = c + (right * k.x + up * k.y) * h;
        // Must follow the layout in VertexLayout. The uv maps corner -1 to 0 and corner 1 to 1.
        const float vert[kStride] = {q.x, q.y, q.z, 0, 0, -1, (k.x + 1) * 0.5f, (k.y + 1) * 0.5f, col.r, col.g, col.b, col.a};
        v.insert(v.end(), vert, vert + kStride);
      }
      // Two triangles share four vertices: the second particle has base 4 and gives 4, 5, 6 and 4,
      // 6, 7.
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Material unlit;
    unlit.shader = "unlit";
    const Material& m = ps->material ? *ps->material : unlit;
    SetMaterial(m);
    // Comes after SetMaterial, which would turn lighting on for any material whose shader is not
    // "unlit".
    glUniform1i(u.lit, 0);
    // Positions are already in world space, so the model and normal matrices are identity.
    const glm::mat4 id(1.0f);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(id));
    const glm::mat3 nm(1.0f);
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
    ++current_.drawCalls;
    current_.triangles += static_cast<int>(idx.size() / 3);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Renders one camera into its texture or the window: opaque items first, then transparent ones,
// then particles, and last the "top" layer over a cleared depth buffer.
void GLRenderer::RenderCamera(Camera& cam) {
  auto& u = *u_;
  const Texture* target = cam.targetTexture.get();
  int fullW = Screen::width(), fullH = Screen::height();
  if (target) {
    GpuTexture& t = Target(*target);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    fullW = t.width;
    fullH = t.height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // The rect is in fractions of the target: (0.5, 0, 0.5, 1) on 1280 by 720 gives x = 640, y = 0,
  // w = 640, h = 720. Width and height are at least one pixel.
  const int x = static_cast<int>(cam.rect.x * fullW), y = static_cast<int>(cam.rect.y * fullH);
  const int w = std::max(1, static_cast<int>(cam.rect.z * fullW)), h = std::max(1, static_cast<int>(cam.rect.w * fullH));
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so this keeps a camera with a partial rect
  // from wiping its neighbours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  switch (cam.clearFlags) {
    case CameraClear::Skybox:
    // A skybox camera is cleared to its background colour just like a solid one.
    case CameraClear::SolidColor:
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the colours already there, so this camera draws over the earlier ones.
    case CameraClear::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // generated and authored meshes are seen from both sides

  glUseProgram(meshProgram_);
  glUniform1i(u.mainTex, 0);
  glUniform1i(u.blendTex, 1);
  // Ambient: flat mode uses the sky colour everywhere.
  const float ai = RenderSettings::ambientIntensity;
  const bool flat = RenderSettings::ambientMode == AmbientMode::Flat;
  const glm::vec3 sky = glm::vec3(RenderSettings::ambientSkyColor) * ai;
  const glm::vec3 eq = flat ? sky : glm::vec3(RenderSettings::ambientEquatorColor) * ai;
  const glm::vec3 gr = flat ? sky : glm::vec3(RenderSettings::ambientGroundColor) * ai;
  glUniform3fv(u.sky, 1, glm::value_ptr(sky));
  glUniform3fv(u.equator, 1, glm::value_ptr(eq));
  glUniform3fv(u.ground, 1, glm::value_ptr(gr));
  glm::vec4 lv[4];
  glm::vec3 lc[4];
  float lr[4] = {0, 0, 0, 0};
  int nl = 0;
  for (Light* l : scene().FindObjectsOfType<Light>()) {
    // The shader arrays hold four lights, so the first four usable ones in search order count and
    // the rest are skipped.
    if (nl == 4 || !l->enabled() || l->intensity <= 0) continue;
    // The fourth component tells the kinds apart: 0 with the direction towards the light, 1 with a
    // position.
    if (l->type == LightType::Directional) lv[nl] = glm::vec4(-l->transform().forward(), 0.0f);
    else lv[nl] = glm::vec4(l->transform().position(), 1.0f);
    lc[nl] = glm::vec3(l->color) * l->intensity;
    lr[nl] = l->range;
    ++nl;
  }
  glUniform1i(u.lightCount, nl);
  if (nl) {
    glUniform4fv(u.lightVector, nl, glm::value_ptr(lv[0]));
    glUniform3fv(u.lightColor, nl, glm::value_ptr(lc[0]));
    glUniform1fv(u.lightRange, nl, lr);
  }

  const glm::mat4 viewProj = cam.projectionMatrix() * cam.viewMatrix();
  const glm::vec3 eye = cam.transform().position();
  glUniform3fv(u.eye, 1, glm::value_ptr(eye));
  // Renderers on this layer go into separate lists that are drawn after everything else.
  const uint32_t topBit = LayerMask::Bit(topLayer_);
  std::vector<DrawItem> opaque, transparent, topOpaque, topTransparent;
  for (Renderer* r : scene().FindObjectsOfType<Renderer>()) {
    if (!Visible(*r, cam.cullingMask)) continue;
    const auto mesh = r->DrawnMesh();
    if (!mesh || mesh->vertices.empty()) continue;
    glm::mat4 model = r->transform().localToWorldMatrix();
    GpuMesh* g = dynamic_cast<SkinnedMeshRenderer*>(r) ? Deformed(*r, *mesh, model) : Upload(*mesh);
    const bool top = topBit && (LayerMask::Bit(r->gameObject().layer) & topBit);
    const float dist = glm::length(glm::vec3(model[3]) - eye);
    // Submesh s uses material slot s. Submeshes beyond the material list, or with an empty slot,
    // are not drawn.
    for (size_t s = 0; s < g->ranges.size() && s < r->sharedMaterials.size(); ++s) {
      const Material* m = r->sharedMaterials[s].get();
      if (!m || g->ranges[s].second == 0) continue;
      const bool blended = IsTransparent(*m);
      if (blended && m->HasProperty("_Color") && m->GetColor("_Color").a <= 0.0f) continue;  // hidden part
      DrawItem item{r, g, m, static_cast<int>(s), model, dist};
      (top ? (blended ? topTransparent : topOpaque) : (blended ? transparent : opaque)).push_back(item);
    }
  }
  DrawItems(opaque, viewProj, false);
  DrawItems(transparent, viewProj, true);
  DrawParticles(scene().FindObjectsOfType<ParticleSystem>(), cam, viewProj, cam.cullingMask & ~topBit);
  if (!topOpaque.empty() || !topTransparent.empty()) {
    // With the depth gone, top items cover whatever was drawn before, yet still hide one another
    // correctly.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawItems(topOpaque, viewProj, false);
    DrawItems(topTransparent, viewProj, true);
  }
  glBindVertexArray(0);
  ++current_.cameras;
}

// Draws the 2D lists straight to the window with neither depth test nor culling, so their order
// alone decides what lies on top.
void GLRenderer::DrawOverlay() {
  Overlay2D* overlay = scene().FindSystem<Overlay2D>();
  if (!overlay || overlay->lists.empty()) return;
  // A copy, so sorting leaves the system's own list alone. The stable sort keeps lists of equal
  // sortOrder in the order they were added.
  std::vector<DrawList2D*> lists = overlay->lists;
  std::stable_sort(lists.begin(), lists.end(), [](const DrawList2D* a, const DrawList2D* b) { return a->sortOrder < b->sortOrder; });
  const int W = Screen::width(), H = Screen::height();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, W, H);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1,
  // where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glUniform2f(u_->overlayScreen, static_cast<float>(W), static_cast<float>(H));
  glUniform1i(u_->overlayTex, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(overlayVao_);
  for (const DrawList2D* list : lists) {
    if (!list || list->commands.empty() || list->vertices.empty()) continue;
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(Vertex2D)), list->vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)),
                 list->indices.data(), GL_STREAM_DRAW);
    for (const auto& cmd : list->commands) {
      // Skips a command that would read indices past the end of its list.
      if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list->indices.size()) continue;
      // A clip width of 0 or less means no clipping; a positive width with no height hides the
      // command. The scissor box counts window pixels from the lower left corner.
      if (cmd.clip.z > 0) {
        if (cmd.clip.w <= 0) continue;  // clipped away entirely
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(cmd.clip.y), static_cast<GLsizei>(cmd.clip.z),
                  static_cast<GLsizei>(cmd.clip.w));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, TextureId(cmd.texture.get()));
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
      ++current_.drawCalls;
      current_.triangles += static_cast<int>(cmd.indexCount / 3);
    }
  }
  // Left on, the last clip rectangle would also limit the next clear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Runs one whole frame. The frame counter moves first because uploads stamp it as lastUsed and
// Sweep compares against it.
void GLRenderer::Draw() {
  if (!ok_) return;
  ++frame_;
  current_ = {};
  topLayer_ = LayerMask::NameToLayer("top");
  std::vector<Camera*> cams;
  for (Camera* c : scene().FindObjectsOfType<Camera>())
    if (c->enabled()) cams.push_back(c);
  // Cameras that feed textures first, so the screen cameras and the interface can show them.
  std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    // Texture cameras come before screen cameras, and within each group the lower depth goes
    // first, so higher depths draw over lower ones.
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  // After the sort, a texture camera in last place means that no camera draws to the window. It is
  // cleared to black here so that an old picture does not remain.
  if (cams.empty() || cams.back()->targetTexture) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cams) RenderCamera(*c);
  // The last camera may have left a texture's framebuffer bound; the post-draw hook, too, starts
  // from the window.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  DrawOverlay();
  if (postDraw) Scene::Guard("post-draw hook", nullptr, postDraw);
  // Copied only when the frame is complete, so stats_ does not show half-counted numbers.
  stats_ = current_;
  if (frame_ % 60 == 0) Sweep();
}

void GLRenderer::EndOfFrame() {
  // One read serves all the pending requests, which share the same texture. If initialisation
  // failed, they stay pending for the capture system, whose order comes later, to answer with
  // null.
  if (ok_ && ScreenCapture::Pending()) ScreenCapture::Fulfil(ReadScreen());
}

std::shared_ptr<Texture> GLRenderer::ReadScreen() const {
  const int w = Screen::width(), h = Screen::height();
  auto t = std::make_shared<Texture>(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL returns the bottom row first, which is how Texture stores its rows, so no flip is needed.
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  for (size_t i = 3; i < t->pixels().size(); i += 4) t->pixels()[i] = 255;  // the screen is opaque
  t->Apply();
  return t;
}

// Copies a render target's picture from the GPU into the texture's own pixels. Nothing happens if
// it has no target yet or its size has changed since the target was built. The version is not
// raised.
void GLRenderer::ReadBack(Texture& rt) const {
  auto it = textures_.find(&rt);
  if (it == textures_.end() || !it->second.fbo) return;
  if (rt.width() != it->second.width || rt.height() != it->second.height) return;
  glBindFramebuffer(GL_FRAMEBUFFER, it->second.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Frees a destroyed renderer's buffers at once, so a later component at the same address cannot
// pick them up. Components without any are simply not found.
void GLRenderer::OnDestroyComponent(Component& c) {
  auto it = deformed_.find(&c);
  if (it != deformed_.end()) {
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ebo);
    deformed_.erase(it);
  }
  scratch_.erase(&c);
}

void GLRenderer::Sweep() {
  // GPU copies of assets nobody drew for a while go; an asset that comes back is uploaded again.
  for (auto* map : {&meshes_, &deformed_})
    for (auto it = map->begin(); it != map->end();) {
      // The asset keeps its old gpuHandle, but its next use creates an entry with serial 0, which
      // does not count as uploaded.
      if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        // The key has to be used before erase invalidates the iterator; erase then returns the
        // next one.
        scratch_.erase(it->first);
        it = map->erase(it);
      } else {
        ++it;
      }
    }
  for (auto it = textures_.begin(); it != textures_.end();) {
    // An evicted render target loses its picture: it is rebuilt on the next use, and stays
    // undefined until a camera draws into it.
    if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
      if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace mimbelu
