/*
 * Builds one string for a shader stage: the prefix and any appended lines come first, and the
 * first successful load puts the file's contents behind them.
 */
#include "render/gles1/ShaderSource.h"

#include <utility>

#include "render/gles1/OpenGLESDiagnostics.h"
#include "render/gles1/ShaderFile.h"

namespace OpenGLES::OpenGLES2 {

namespace {

char g_readBuffer[kShaderFileBufferSize];

} // namespace

ShaderSource::ShaderSource(ShaderFile* file, std::string prefix) : m_file(file), m_text(std::move(prefix)) {}

void ShaderSource::appendLine(const std::string& line)
{
    m_text += line;
}

std::string ShaderSource::text()
{
    if (!m_loaded)
        load();
    return m_text;
}

bool ShaderSource::load()
{
    if (!m_file || !m_file->open()) {
        if (LogErrors())
            LogText(appendText("ERROR: Cannot open file ", m_file ? m_file->path() : std::string()));
        return false;
    }
    const long length = m_file->size();
    // A file the buffer cannot hold whole would compile cut short.
    if (length < 0 || static_cast<unsigned long>(length) >= kShaderFileBufferSize) {
        m_file->close();
        if (LogErrors())
            LogText(appendText("ERROR: Cannot read whole file ", m_file->path()));
        return false;
    }
    // A length of 16383 passes the check above and leaves the last byte of the 16384-byte buffer
    // for the terminator; 16384 is refused.
    const std::size_t count = m_file->read(g_readBuffer, static_cast<std::size_t>(length));
    g_readBuffer[count] = '\0';
    m_file->close();

    m_text.append(g_readBuffer, count);
    // Set only on success, so after a failed read the next text() call tries again.
    m_loaded = true;
    return true;
}

} // namespace OpenGLES::OpenGLES2
