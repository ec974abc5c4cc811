// Draws movie frames: the Y, Cr and Cb (and alpha) planes of the video kit
// go into single-channel textures and a shader turns them into RGB, in video
// or full range, on a quad placed by screen fractions. The shader program
// and the quad's buffers live from InitMovieRenderer to
// ShutdownMovieRenderer, the textures of a movie from CreateMovieTextures to
// DeleteMovieTextures. The movie playback loop is the user; every GL call
// goes through the fixed-function emulation's entry points.
#pragma once

#include <cstdint>

#include "platform/movie/MovieDecoder.h"
#include "render/gles1/GLEntryPoints.h"

namespace Zel {

// The textures of one playing movie and the kit's description of its planes.
struct MovieTextureSet {
    MovieFrameBuffers buffers;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t flags = 0;
    // 0 for a plane the movie does not have.
    GLuint textures[kMoviePlaneCount] = {};
};

// What the renderer made, for the tests: all 0 before start-up and after
// shutdown.
struct MovieRendererState {
    GLuint program = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    bool unpackSubimage = true;
};
const MovieRendererState& GetMovieRendererState();

// True when name occurs in the extension string as a whole word.
bool HasGLExtension(const char* extensions, const char* name);

// 1 when the program and buffers are ready, else 0 after printing why.
int InitMovieRenderer();
void ShutdownMovieRenderer();
// Makes one texture per plane the kit provides; returns 1.
int CreateMovieTextures(MovieTextureSet& set, std::uint32_t width, std::uint32_t height, std::uint32_t flags);
void DeleteMovieTextures(MovieTextureSet& set);
// Uploads the planes of the description's current buffer set.
void UploadMovieFrame(MovieTextureSet& set);
// left, top, right and bottom are fractions of the screen, y downwards.
// Draws nothing when the renderer did not start.
void DrawMovieFrame(const MovieTextureSet& set, bool premultiplied, float left, float top, float right, float bottom,
                    float alpha);

} // namespace Zel
