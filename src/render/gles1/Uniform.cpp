/*
 * Implements the untemplated part of the uniform entries: the parent-gated file list, the location
 * and one SendUniform overload per value kind, which Uniform<T>::upload picks by the type of its
 * value.
 */
#include "render/gles1/Uniform.h"

namespace OpenGLES::OpenGLES2 {

std::vector<ShaderFile*> UniformBase::files() const
{
    std::vector<ShaderFile*> result;
    if (!parentReadsTrue())
        return result;
    // The value paired with each file is ignored here; UniformState overrides this to match it.
    for (const auto& valueFile : m_valueFiles)
        result.push_back(valueFile.second);
    return result;
}

void UniformBase::setLocation(GLint location)
{
    m_location = location;
    // An earlier upload went to the previous location, so even an unchanged value must be sent
    // again.
    m_sent = false;
}

void UniformBase::addValueFile(int value, ShaderFile* file)
{
    m_valueFiles.emplace_back(value, file);
}

void SendUniform(GLint location, bool value)
{
    GLES2().Uniform1i(location, value ? 1 : 0);
}

void SendUniform(GLint location, int value)
{
    GLES2().Uniform1i(location, value);
}

void SendUniform(GLint location, float value)
{
    GLES2().Uniform1f(location, value);
}

void SendUniform(GLint location, const Vector3<float>& value)
{
    GLES2().Uniform3fv(location, 1, value.data());
}

void SendUniform(GLint location, const Vector4<float>& value)
{
    GLES2().Uniform4fv(location, 1, value.data());
}

// ES 2 accepts only GL_FALSE for transpose, so the data must already be column-major.
void SendUniform(GLint location, const Matrix3x3<float>& value)
{
    GLES2().UniformMatrix3fv(location, 1, GL_FALSE, value.data());
}

void SendUniform(GLint location, const Matrix4x4<float>& value)
{
    GLES2().UniformMatrix4fv(location, 1, GL_FALSE, value.data());
}

} // namespace OpenGLES::OpenGLES2
