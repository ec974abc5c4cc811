// One shader text file of the application bundle and its shader stage; the
// shader sources read their text through it. The path is resolved once, when
// the record is made; the file is open only while it is read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES::OpenGLES2 {

class ShaderFile {
public:
    ShaderFile(const char* fileName, GLenum stage);
    ~ShaderFile();
    ShaderFile(const ShaderFile&) = delete;
    ShaderFile& operator=(const ShaderFile&) = delete;

    const std::string& path() const { return m_path; }
    GLenum stage() const { return m_stage; }

    // Opens the file for reading; false when it cannot be opened.
    bool open();
    // The length of the open file in bytes; -1 when it cannot be told.
    long size();
    // Reads up to capacity bytes from the start into buffer; the count read.
    std::size_t read(char* buffer, std::size_t capacity);
    void close();

private:
    std::string m_path;
    GLenum m_stage;
    std::FILE* m_file = nullptr;
};

} // namespace OpenGLES::OpenGLES2
