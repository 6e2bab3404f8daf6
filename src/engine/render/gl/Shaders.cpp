/*
 * Holds the GLSL bodies for lit meshes and for the flat 2D overlay, and turns a vertex and
 * fragment body into a linked GL program. The bodies carry no version line, so the same text
 * serves desktop GL and GLES: CompileProgram passes each through WithVersion, then Compile, and
 * links the two results. Attribute locations are fixed in the vertex bodies, so vertex array setup
 * must use the same numbers. Compiling needs a current GL context; failures come back as 0 plus
 * the driver's log.
 */
#include "engine/render/gl/Shaders.h"

#include <epoxy/gl.h>
#include <vector>

namespace mimbelu::gl {

// The version directive has to precede everything but whitespace and comments, so it is prepended
// here. ES fragment shaders have no default float precision and would not compile without the
// extra line.
std::string WithVersion(const char* body, GlslDialect dialect, bool fragment) {
  std::string s = dialect == GlslDialect::Core330 ? "#version 330 core\n" : "#version 300 es\n";
  if (dialect == GlslDialect::Es300) s += fragment ? "precision mediump float;\n" : "precision highp float;\n";
  return s + body;
}

// Both UV sets come from the one aUv: with scale 2 and offset 0.5, u = 0.25 becomes 1.0. Normals
// leave here unnormalised; the fragment stage does that after interpolation.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMainST;   // texture scale (xy) and offset (zw)
uniform vec4 uBlendST;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec2 vBlendUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vBlendUv = aUv * uBlendST.xy + uBlendST.zw;
  vColor = aColor;
  gl_Position = uViewProjection * world;
}
)";

// Dirt and lighting change only rgb, so alpha stays texture × uColor × vertex alpha. Point lights
// fade to zero at their range: at distance 5 with range 10, k is 0.5 and the light counts for
// 0.25. Directional vectors are used as given, so they must arrive with unit length.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec2 vBlendUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform sampler2D uBlendTex;
uniform vec4 uColor;
uniform float uBlend;       // dirt overlay amount 0..1
uniform int uLit;
uniform vec3 uEye;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform vec4 uLightVector[4];  // w = 0: direction towards the light; w = 1: position
uniform vec3 uLightColor[4];   // colour × intensity
uniform float uLightRange[4];
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * uColor * vColor;
  if (uBlend > 0.0) {
    vec4 dirt = texture(uBlendTex, vBlendUv);
    base.rgb = mix(base.rgb, dirt.rgb, clamp(uBlend, 0.0, 1.0) * dirt.a);
  }
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    // Seen from behind (double-sided drawing): light the side that faces the eye. Winding is
    // not trusted, generated and authored meshes differ in it.
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    // Three-colour ambient: sky above, equator at the horizon, ground below.
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vec3 diffuse = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= uLightCount) break;
      vec3 l = uLightVector[i].xyz;
      float attenuation = 1.0;
      if (uLightVector[i].w > 0.5) {
        vec3 d = uLightVector[i].xyz - vWorld;
        float dist = length(d);
        l = d / max(dist, 1e-4);
        float k = clamp(1.0 - dist / max(uLightRange[i], 1e-4), 0.0, 1.0);
        attenuation = k * k;
      }
      diffuse += uLightColor[i] * max(dot(n, l), 0.0) * attenuation;
    }
    base.rgb *= ambient + diffuse;
  }
  fragColor = base;
}
)";

// Maps pixels to clip space with y pointing up: on an 800×600 uScreen, (400, 150) lands at (0,
// -0.5).
const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

static GLuint Compile(GLenum kind, const std::string& src, std::string& error) {
  const GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra zeroed byte keeps this a valid, empty C string even when the driver reports a log
    // length of 0.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The caller owns the returned program. error is written only on failure.
unsigned CompileProgram(const char* vertexBody, const char* fragmentBody, GlslDialect dialect, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, WithVersion(vertexBody, dialect, false), error);
  if (!vs) return 0;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, WithVersion(fragmentBody, dialect, true), error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion, and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  // Stages that compile alone can still fail here, for example when an input's type differs from
  // the matching output.
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetProgramInfoLog(p, len, nullptr, log.data());
    error = log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace mimbelu::gl
