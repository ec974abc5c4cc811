// The fixed-function state that OpenGL ES 2.0 does not keep, held by the
// emulated context: enables, lights, material, fog, alpha test, clip planes,
// the texture environment of three units and the six client arrays. Every
// piece of state is an entry of the uniform table, so a state change is a
// uniform change that reaches the GPU at the next draw. The block also owns
// the shader files and the cache of programs built from them, and selects
// the program for each emulated draw.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/OpenGLESMath.h"
#include "render/gles1/ShaderProgram.h"
#include "render/gles1/ShaderSource.h"
#include "render/gles1/Uniform.h"
#include "render/gles1/UniformTable.h"

namespace OpenGLES::OpenGLES2 {

class ShaderFile;

// One vertex array of the emulation; also a vertex attribute of its program.
struct ClientArray {
    // The attribute location in the current program; -1 until one is bound.
    GLint location = -1;
    bool enabled = false;
    // False after every pointer call (or when another user of the attribute
    // replaced GL's pointer), true once the pointer is handed to GL.
    bool pointerSent = false;
    GLint size = 0;
    GLenum type = 0;
    GLboolean normalized = GL_FALSE;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

// The shader file table: ten vertex slots, then ten fragment slots.
enum ShaderFileSlot : int {
    kMainVertexFile = 0,
    kLightingFile = 1,
    kLightingPerVertexFile = 2,
    kLightingPerFragmentFile = 3,
    kClipPlaneFile = 4,
    kTextureFile = 5,
    kTexture0File = 6,
    kFogFile = 9,
    kFirstFragmentSlot = 10,
    kMainFragmentFile = 10,
    kShaderFileSlots = 20,
};

// The sources of the two stages of a program.
struct ProgramSources {
    std::vector<std::unique_ptr<ShaderSource>> vertex;
    std::vector<std::unique_ptr<ShaderSource>> fragment;
};

class FixedFunctionState {
public:
    // Builds the uniform table with its defaults, the client arrays and the
    // shader file table; the program mode is the build switch's at this time.
    FixedFunctionState();
    ~FixedFunctionState();
    FixedFunctionState(const FixedFunctionState&) = delete;
    FixedFunctionState& operator=(const FixedFunctionState&) = delete;

    // Setters of the GL calls the state keeps. Each names what it ignores;
    // none calls GL.
    void setCapability(GLenum capability, bool enabled);
    void setClientState(GLenum array, bool enabled);
    void setVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void setNormalPointer(GLenum type, GLsizei stride, const void* pointer);
    void setColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void setTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void alphaFunc(GLenum function, GLfloat reference);
    // False for a target the state does not keep: GL takes the hint.
    bool hint(GLenum target, GLenum mode);
    void fogf(GLenum name, GLfloat param);
    void fogfv(GLenum name, const GLfloat* params);
    void lightModelf(GLenum name, GLfloat param);
    void lightModelfv(GLenum name, const GLfloat* params);
    void lightf(GLenum light, GLenum name, GLfloat param);
    // Positions and spot directions are taken to eye space by modelView.
    void lightfv(GLenum light, GLenum name, const GLfloat* params, const Matrix4x4<float>& modelView);
    void materialf(GLenum name, GLfloat param);
    void materialfv(GLenum name, const GLfloat* params);
    // The material's colour (four floats) or shininess (one); other names
    // leave params as they are.
    void getMaterialfv(GLenum name, GLfloat* params);
    void texEnvi(GLenum name, GLint param);
    void texEnvf(GLenum name, GLfloat param);
    void texEnvfv(GLenum name, const GLfloat* params);
    void texEnviv(GLenum name, const GLint* params);
    // The plane is stored in eye space: the equation times the inverse of
    // modelView.
    void clipPlanef(GLenum plane, const GLfloat* equation, const Matrix4x4<float>& modelView);
    void getClipPlanef(GLenum plane, GLfloat* equation) const;

    int activeTexture() const { return m_activeTexture; }
    void setActiveTexture(int unit) { m_activeTexture = unit; }
    int clientActiveTexture() const { return m_clientActiveTexture; }
    void setClientActiveTexture(int unit) { m_clientActiveTexture = unit; }
    // Set by the first texture matrix mode on a unit; never cleared.
    void markTextureMatrixEnabled(int unit);

    // Readers of the draw preparation and the queries.
    bool normalEnabled() const;
    bool rescaleNormalEnabled() const;
    bool texCoordEnabled(int unit) const;
    bool alphaTestEnabled() const;
    bool fogEnabled() const;

    // Written by each draw.
    void setModelViewMatrix(const Matrix4x4<float>& matrix);
    void setModelViewProjectionMatrix(const Matrix4x4<float>& matrix);
    void setNormalMatrix(const Matrix3x3<float>& matrix);
    void setRescaleNormalFactor(float factor);
    void setTextureMatrix(int unit, const Matrix4x4<float>& matrix);

    // Binds the program for the state, sends the uniforms that changed and
    // hands the client arrays to GL. programValue is the context's current
    // program: 0 when another program is bound in GL, -1 when the
    // emulation's still is.
    void selectProgram(int programValue);
    // GL's pointer of the attribute at location was replaced by another
    // user; the array bound there sends its own again at the next draw.
    void invalidateArrayPointer(GLint location);

    // The sources of the shipped program: every shader file, with the
    // switches of its features as define lines at the top of main.vert and
    // main.frag.
    ProgramSources assembleUberSources();
    // The sources for the current state: the files it calls for, with the
    // define lines of every state entry.
    ProgramSources assemblePerStateSources();

    UniformBase& uniform(int index) { return *m_uniforms[static_cast<std::size_t>(index)]; }
    const UniformBase& uniform(int index) const { return *m_uniforms[static_cast<std::size_t>(index)]; }
    const ClientArray& clientArray(int index) const { return m_clientArrays[static_cast<std::size_t>(index)]; }
    ShaderFile* shaderFile(int slot) const { return m_shaderFiles[static_cast<std::size_t>(slot)].get(); }
    const std::vector<ProgramCacheEntry>& programCache() const { return m_programCache; }
    // The cache entry bound for emulated draws; null before the first.
    const ShaderProgram* currentProgram() const;

private:
    void buildShaderFiles();
    void buildStateEntries();
    void buildValueEntries();
    void registerShaderFiles();

    UniformState<bool>& flag(int index);
    UniformState<int>& setting(int index);
    Uniform<float>& number(int index);
    Uniform<Vector3<float>>& vector3(int index);
    Uniform<Vector4<float>>& vector4(int index);
    Uniform<Matrix4x4<float>>& matrix4(int index);

    // The unit of the active texture, or -1 when it has no fixed-function
    // state.
    int activeEmulatedUnit() const;
    // The light number of a GL light enum, or -1 outside lights 0-2.
    static int lightNumber(GLenum light);
    bool nonDirectionalLightEnabled() const;

    void computeStateKey();
    ProgramCacheEntry& addProgram(ProgramSources sources, const std::string& name);
    void makeCurrent(int entry);
    void bindClientArray(ClientArray& array);
    void bindAndUpload(bool arraysFirst);
    void selectUberProgram(int programValue);
    void selectPerStateProgram(int programValue);

    bool m_useUberShader;
    std::array<std::unique_ptr<UniformBase>, kUniformCount> m_uniforms;
    std::array<ClientArray, kClientArrayCount> m_clientArrays;
    std::array<std::unique_ptr<ShaderFile>, kShaderFileSlots> m_shaderFiles;
    std::vector<ProgramCacheEntry> m_programCache;
    int m_currentEntry = -1;
    std::uint32_t m_stateKey[kStateKeyWords] = {};
    int m_activeTexture = 0;
    int m_clientActiveTexture = 0;
};

} // namespace OpenGLES::OpenGLES2
