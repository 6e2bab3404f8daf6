// Loaders for the render assets the content names by path or defines inline: materials,
// textures and meshes (formats summarised in Resources.h). They register with Resources at
// start-up, as the animation loaders do (engine/anim/AnimLoaders.cpp); the engine library is
// linked whole, so nothing needs to name them.
#include <fstream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

// Static linkage keeps our copy of stb_image private, whoever else compiles one.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace mimbelu {
namespace {

using jsonread::Colour;

bool Vec2(const nlohmann::json& j, glm::vec2& out, std::string& error) {
  float v[2];
  if (!jsonread::Vector<2>(j, v, error)) return false;
  out = {v[0], v[1]};
  return true;
}

// ---- Material ----------------------------------------------------------------------------

bool TextureSlot(Material& m, const std::string& name, const nlohmann::json& j, std::string& error) {
  // A slot has two forms: the texture definition itself, or an object whose "texture" key holds
  // the definition beside an optional scale and offset. That key decides, so {"solid": ...} is
  // taken whole as a definition, while {"texture": ..., "scale": [2, 2]} is unpacked here.
  const nlohmann::json* def = &j;
  glm::vec2 scale{1.0f}, offset{0.0f};
  if (j.is_object() && j.contains("texture")) {
    def = &j.at("texture");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "texture") continue;
      if (it.key() == "scale") {
        if (!Vec2(*it, scale, error)) return false;
      } else if (it.key() == "offset") {
        if (!Vec2(*it, offset, error)) return false;
      } else {
        error = fmt::format("unknown key \"{}\" (texture, scale, offset)", it.key());
        return false;
      }
    }
  }
  std::shared_ptr<Texture> tex;
  // A null definition is valid: the slot is set to no texture but still gets its scale and offset.
  // Anything else must load as a Texture; the cast gives null for another asset type.
  if (!def->is_null()) {
    tex = std::dynamic_pointer_cast<Texture>(Resources::LoadInline(typeid(Texture), *def, error));
    if (!tex) return false;
  }
  // Reached only once everything has parsed, so a failed slot leaves the material as it was.
  m.SetTexture(name, tex);
  m.SetTextureScale(name, scale);
  m.SetTextureOffset(name, offset);
  return true;
}

// Builds the material key by key and gives up at the first bad one, dropping the half-filled
// object and returning null. Errors start with the key, for example "/floats: _Blend: ..." for a
// bad entry inside floats.
std::shared_ptr<Material> MaterialFromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a material is a JSON object, found " + JsonTypeName(j);
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = *it;
    std::string err;
    auto fail = [&](const std::string& what) {
      error = fmt::format("/{}: {}", key, what);
      return nullptr;
    };
    if (key == "shader") {
      if (!jsonread::String(v, m->shader, err)) return fail(err);
    } else if (key == "blend") {
      // Comparing a json value with one of another type gives false, so a wrong type ends up at
      // the message below.
      if (v == "opaque" || v == 0) m->blend = BlendMode::Opaque;
      else if (v == "transparent" || v == 1) m->blend = BlendMode::Transparent;
      else return fail("expected \"opaque\" or \"transparent\"");
    } else if (key == "color") {
      Color c;
      if (!Colour(v, c, err)) return fail(err);
      m->SetColor(c);
    } else if (key == "texture") {
      // Shorthand for the _MainTex entry of "textures". A json object is ordered by key, so
      // "texture" is applied before "textures", and a _MainTex given there wins.
      if (!TextureSlot(*m, "_MainTex", v, err)) return fail(err);
    } else if (key == "floats" || key == "colors" || key == "textures") {
      if (!v.is_object()) return fail("expected an object, found " + JsonTypeName(v));
      for (auto p = v.begin(); p != v.end(); ++p) {
        if (key == "floats") {
          float f = 0;
          if (!jsonread::Float(*p, f, err)) return fail(p.key() + ": " + err);
          m->SetFloat(p.key(), f);
        } else if (key == "colors") {
          Color c;
          if (!Colour(*p, c, err)) return fail(p.key() + ": " + err);
          m->SetColor(p.key(), c);
        } else if (!TextureSlot(*m, p.key(), *p, err)) {
          return fail(p.key() + ": " + err);
        }
      }
    } else {
      return fail("unknown key");
    }
  }
  return m;
}

// ---- Texture -----------------------------------------------------------------------------

std::shared_ptr<Texture> TextureFromFile(const AssetSource& src, std::string& error) {
  std::ifstream in(src.full, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return nullptr;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0, channels = 0;
  // The final 4 asks stb for RGBA whatever the file holds, so pixels are 4 bytes as Texture stores
  // them; channels only receives the file's own count. stb allocates data, which has to go back
  // through stbi_image_free.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) {
    error = fmt::format("not a readable image ({})", stbi_failure_reason());
    return nullptr;
  }
  auto t = std::make_shared<Texture>(w, h);
  // Images are stored top row first; our pixels go bottom-up.
  const size_t row = static_cast<size_t>(w) * 4;
  // Row y of the texture comes from row h - 1 - y of the image: with h = 3, rows 0, 1, 2 read 2,
  // 1, 0. The constructor has already sized pixels() to w * h * 4 bytes, so the copy fits.
  for (int y = 0; y < h; ++y)
    std::copy(data + static_cast<size_t>(h - 1 - y) * row, data + static_cast<size_t>(h - y) * row,
              t->pixels().begin() + static_cast<std::ptrdiff_t>(y * row));
  stbi_image_free(data);
  t->Apply();
  return t;
}

// Gives a one-colour texture; with no keys it is 4 by 4, white, repeating and filtered.
std::shared_ptr<Texture> TextureFromJson(const nlohmann::json& j, std::string& error) {
  int w = 4, h = 4;
  Color c(1.0f);
  bool repeat = true, filter = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "solid") {
      if (!Colour(*it, c, error)) { error = "/solid: " + error; return nullptr; }
    } else if (key == "width" || key == "height") {
      int32_t v = 0;
      if (!jsonread::Int32(*it, v, error)) { error = fmt::format("/{}: {}", key, error); return nullptr; }
      // Checked before Solid allocates: the largest size takes 1024 * 1024 * 4 bytes, or 4 MiB.
      if (v < 1 || v > 1024) {
        error = fmt::format("/{}: expected a whole number from 1 to 1024", key);
        return nullptr;
      }
      (key == "width" ? w : h) = v;
    } else if (key == "repeat" || key == "filter") {
      if (!jsonread::Bool(*it, key == "repeat" ? repeat : filter, error)) {
        error = fmt::format("/{}: {}", key, error);
        return nullptr;
      }
    } else {
      error = fmt::format("/{}: unknown key (solid, width, height, repeat, filter)", key);
      return nullptr;
    }
  }
  auto t = Texture::Solid(w, h, c);
  t->repeat = repeat;
  t->filter = filter;
  return t;
}

// ---- Mesh --------------------------------------------------------------------------------

template <int N, class V>
bool VectorList(const nlohmann::json& j, std::vector<V>& out, std::string& error) {
  // V has to be N floats side by side, because Vector writes through the address of its first
  // component. An entry's error gets its position in front, such as "/2: ...", which the caller
  // joins to its own key.
  if (!j.is_array()) { error = "expected a list, found " + JsonTypeName(j); return false; }
  out.clear();
  out.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    V v;
    if (!jsonread::Vector<N>(j[i], &v[0], error)) { error = fmt::format("/{}: {}", i, error); return false; }
    out.push_back(v);
  }
  return true;
}

// Fills one submesh with checked indices. An empty list passes, since 0 is a multiple of 3; seven
// entries do not.
bool IndexList(const nlohmann::json& j, size_t vertexCount, std::vector<uint32_t>& out, std::string& error) {
  if (!j.is_array() || j.size() % 3 != 0) {
    error = "expected a list of vertex indices, three per triangle";
    return false;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    int64_t v = 0;
    std::string why;
    if (!jsonread::Integer(j[i], v, why) || v < 0) {
      error = fmt::format("/{}: expected a vertex index", i);
      return false;
    }
    // Negatives were refused above, so the cast keeps the value. With 4 vertices the valid indices
    // are 0 to 3, and 4 is refused.
    if (static_cast<uint64_t>(v) >= vertexCount) {
      error = fmt::format("/{}: vertex {} does not exist ({} vertices)", i, v, vertexCount);
      return false;
    }
    out.push_back(static_cast<uint32_t>(v));
  }
  return true;
}

std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "a mesh is a JSON object, found " + JsonTypeName(j);
    return nullptr;
  }
  auto m = std::make_shared<Mesh>();
  // Vertices are read ahead of the loop because the other lists are checked against their count,
  // whatever the key order. An empty error after a failure is taken to mean a missing key, so the
  // caller must pass error in empty.
  if (auto v = j.find("vertices"); v == j.end() || !VectorList<3>(*v, m->vertices, error)) {
    // A nested position is joined without a colon: "/2: ..." becomes "/vertices/2: ...", while a
    // plain message becomes "/vertices: ...".
    if (error.empty()) error = "a mesh needs \"vertices\"";
    else error = "/vertices" + (error.front() == '/' ? error : ": " + error);
    return nullptr;
  }
  const size_t n = m->vertices.size();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    std::string err;
    if (key == "vertices") continue;
    bool ok = true;
    // The comma expression sets err and then gives false, so a list of the wrong length fails with
    // its own message.
    if (key == "normals") ok = VectorList<3>(*it, m->normals, err) && (m->normals.size() == n || (err = "one normal per vertex", false));
    else if (key == "uv") ok = VectorList<2>(*it, m->uv, err) && (m->uv.size() == n || (err = "one uv per vertex", false));
    else if (key == "triangles") {
      m->submeshes.resize(1);
      ok = IndexList(*it, n, m->submeshes[0], err);
    } else if (key == "submeshes") {
      if (!it->is_array()) { ok = false; err = "expected a list of index lists"; }
      else {
        // Submesh s is later drawn with the renderer's material slot s, so the order of the lists
        // matters.
        m->submeshes.resize(it->size());
        for (size_t s = 0; ok && s < it->size(); ++s)
          if (!IndexList((*it)[s], n, m->submeshes[s], err)) { ok = false; err = fmt::format("/{}", s) + err; }
      }
    } else {
      ok = false;
      err = "unknown key (vertices, normals, uv, triangles, submeshes)";
    }
    if (!ok) {
      error = fmt::format("/{}{}{}", key, err.front() == '/' ? "" : ": ", err);
      return nullptr;
    }
  }
  // Normals are empty here only when the key was left out or there are no vertices, since a given
  // list must match n. This waits until the loop has read the triangles.
  if (m->normals.empty()) m->RecalculateNormals();
  m->Apply();
  return m;
}

// Initialising the bool runs the lambda during static initialisation. The file and inline forms of
// a material or mesh go through the same FromJson function, so they accept the same keys.
const bool kRegistered = [] {
  Resources::RegisterLoader<Material>({".json"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<Material> {
    nlohmann::json j;
    if (!Resources::ReadJsonFile(src, j, error)) return nullptr;
    return MaterialFromJson(j, error);
  });
  Resources::RegisterInlineLoader<Material>(&MaterialFromJson);
  Resources::RegisterLoader<Texture>({".png", ".jpg", ".jpeg"}, &TextureFromFile);
  Resources::RegisterInlineLoader<Texture>(&TextureFromJson);
  Resources::RegisterLoader<Mesh>({".json"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<Mesh> {
    nlohmann::json j;
    if (!Resources::ReadJsonFile(src, j, error)) return nullptr;
    return MeshFromJson(j, error);
  });
  Resources::RegisterInlineLoader<Mesh>(&MeshFromJson);
  return true;
}();

}  // namespace
}  // namespace mimbelu
