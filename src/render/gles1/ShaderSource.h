// One source string of a shader stage: define lines given before it is
// loaded, followed by the whole text of its shader file once loaded. The
// program assembly makes the sources and the shader compile hands their
// texts to GL in order.
#pragma once

#include <string>

namespace OpenGLES::OpenGLES2 {

class ShaderFile;

// Shader files are read through one buffer of this size, so a file holds
// at most one byte less.
constexpr std::size_t kShaderFileBufferSize = 16384;

class ShaderSource {
public:
    ShaderSource(ShaderFile* file, std::string prefix);

    ShaderFile* file() const { return m_file; }
    bool loaded() const { return m_loaded; }

    // Appends the text of a line, newline included; define lines go in
    // before the first load.
    void appendLine(const std::string& line);
    // Loads the file on first use and answers the text, which is the prefix
    // alone when the file could not be read.
    std::string text();
    // Reads the file after the prefix; false when it cannot be opened or is
    // longer than the read buffer allows, leaving the text as it was.
    bool load();

private:
    ShaderFile* m_file;
    std::string m_text;
    bool m_loaded = false;
};

} // namespace OpenGLES::OpenGLES2
