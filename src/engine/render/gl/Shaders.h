#pragma once
// The renderer's shaders. Each source is written once, without a #version line, in the common
// subset of GLSL 3.30 core and GLSL ES 3.00; the prefix chosen at compile time makes it one or
// the other (ES adds the default precision).
#include <string>

namespace mimbelu::gl {

enum class GlslDialect { Core330, Es300 };

std::string WithVersion(const char* body, GlslDialect dialect, bool fragment);

// Lit/unlit meshes and particles: position, normal, uv, colour.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The interface's 2D lists: pixel positions, uv, colour.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

// Compiles and links; 0 with the log in `error` on failure. Needs a current GL context.
unsigned CompileProgram(const char* vertexBody, const char* fragmentBody, GlslDialect dialect, std::string& error);

}  // namespace mimbelu::gl
