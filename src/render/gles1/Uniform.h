// The entries of the fixed-function state table: each holds one piece of
// state as a typed value that is also a uniform of the emulation's program.
// A change marks the entry unsent and the next draw uploads it; state
// entries also carry the define line and the shader files that their value
// calls for when a program is built for the state.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/OpenGLESMath.h"

namespace OpenGLES::OpenGLES2 {

class ShaderFile;

class UniformBase {
public:
    virtual ~UniformBase() = default;

    // Sends the value to GL at the location unless it was sent already.
    virtual void upload() = 0;
    // The shader files this entry calls for: every registered file while the
    // parent reads true.
    virtual std::vector<ShaderFile*> files() const;
    // The value a state entry reads as, for the state key and for children;
    // 0 for entries that are not state.
    virtual int stateValue() const { return 0; }

    void setLocation(GLint location);
    GLint location() const { return m_location; }
    bool sent() const { return m_sent; }

    void addValueFile(int value, ShaderFile* file);
    void setParent(const UniformBase* parent) { m_parent = parent; }
    bool parentReadsTrue() const { return !m_parent || m_parent->stateValue() != 0; }

protected:
    void markChanged() { m_sent = false; }
    void markSent() { m_sent = true; }
    const std::vector<std::pair<int, ShaderFile*>>& valueFiles() const { return m_valueFiles; }

private:
    GLint m_location = -1;
    bool m_sent = false;
    std::vector<std::pair<int, ShaderFile*>> m_valueFiles;
    const UniformBase* m_parent = nullptr;
};

// GL's upload call for each value kind.
void SendUniform(GLint location, bool value);
void SendUniform(GLint location, int value);
void SendUniform(GLint location, float value);
void SendUniform(GLint location, const Vector3<float>& value);
void SendUniform(GLint location, const Vector4<float>& value);
void SendUniform(GLint location, const Matrix3x3<float>& value);
void SendUniform(GLint location, const Matrix4x4<float>& value);

// Vectors count as changed on every store; the other kinds only when a value
// differs.
template <typename T>
constexpr bool kAlwaysChanged = false;
template <>
inline constexpr bool kAlwaysChanged<Vector3<float>> = true;
template <>
inline constexpr bool kAlwaysChanged<Vector4<float>> = true;

template <typename T>
class Uniform : public UniformBase {
public:
    explicit Uniform(const T& initial) : m_value(initial) {}

    virtual T get() const { return m_value; }
    const T& value() const { return m_value; }

    void set(const T& value)
    {
        if (!kAlwaysChanged<T> && m_value == value)
            return;
        m_value = value;
        markChanged();
    }

    void upload() override
    {
        if (sent())
            return;
        SendUniform(location(), m_value);
        markSent();
    }

private:
    T m_value;
};

// A flag (bool) or setting (int) of the fixed-function state, with its
// define name.
template <typename T>
class UniformState : public Uniform<T> {
public:
    UniformState(std::string defineName, const T& initial) : Uniform<T>(initial), m_defineName(std::move(defineName)) {}

    // False or 0 while the parent reads false, else the value.
    T get() const override { return this->parentReadsTrue() ? this->value() : T{}; }
    int stateValue() const override { return static_cast<int>(get()); }

    const std::string& defineName() const { return m_defineName; }
    void addDefineFile(ShaderFile* file) { m_defineFiles.push_back(file); }
    const std::vector<ShaderFile*>& defineFiles() const { return m_defineFiles; }

    // "#define NAME value\n" from the entry's own value; the parent is not
    // consulted.
    std::string defineLine() const
    {
        return "#define " + m_defineName + " " + std::to_string(static_cast<int>(this->value())) + "\n";
    }

    // The files registered for the entry's own value, while the parent
    // reads true.
    std::vector<ShaderFile*> files() const override
    {
        std::vector<ShaderFile*> result;
        if (!this->parentReadsTrue())
            return result;
        for (const auto& [value, file] : this->valueFiles()) {
            if (value == static_cast<int>(this->value()))
                result.push_back(file);
        }
        return result;
    }

private:
    std::string m_defineName;
    std::vector<ShaderFile*> m_defineFiles;
};

} // namespace OpenGLES::OpenGLES2
