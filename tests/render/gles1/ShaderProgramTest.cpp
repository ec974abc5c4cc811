/*
 * Tests how shader files and switches become programs, and when programs, uniforms and attribute
 * pointers are sent to GL. The UberShaderTest cases use one program for all states, the
 * PerStateProgramTest cases one program per state, and both keep their programs in the state's
 * cache. Most tests draw once to build and fill everything, then count the GL calls of later
 * draws. Shader files come from the bundle folder, so a test that spoils files points this folder
 * elsewhere and must set it back.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "platform/DeviceServices.h"
#include "render/gles1/ShaderFile.h"

namespace {

using namespace OpenGLES::OpenGLES2;
using GLTest::CallWatch;
using GLTest::GLES1Test;
using GLTest::PerStateGLES1Test;
using Functions = OpenGLES::GLES2Functions;

// Every upload call of the uniform kinds the state table has.
struct UniformUploads {
    CallWatch<&Functions::Uniform1i> integers;
    CallWatch<&Functions::Uniform1f> floats;
    CallWatch<&Functions::Uniform3fv> vectors3;
    CallWatch<&Functions::Uniform4fv> vectors4;
    CallWatch<&Functions::UniformMatrix3fv> matrices3;
    CallWatch<&Functions::UniformMatrix4fv> matrices4;

    // Sums the kinds, so a test can ask for exactly one upload and then check which kind it was.
    int total() const
    {
        return integers.count() + floats.count() + vectors3.count() + vectors4.count() + matrices3.count() +
               matrices4.count();
    }
    // Sets the counts back to zero, so that only the draws after it are measured.
    void reset()
    {
        integers.reset();
        floats.reset();
        vectors3.reset();
        vectors4.reset();
        matrices3.reset();
        matrices4.reset();
    }
};

const GLfloat kTriangle[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};

// Passes the same static array every time, so a repeated call changes no state and gives the
// emulation no reason to send anything.
void DrawTriangle()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kTriangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Drops the folder, which differs from one machine to another, so tests can compare bare names.
std::string FileName(const ShaderSource& source)
{
    return std::filesystem::path(source.file()->path()).filename().string();
}

std::vector<std::string> FileNames(const std::vector<std::unique_ptr<ShaderSource>>& sources)
{
    std::vector<std::string> names;
    for (const auto& source : sources)
        names.push_back(FileName(*source));
    return names;
}

// A copy of the shader files in a folder of its own, where a test may spoil
// one; the bundle folder points there while it lives.
class ShaderFolderCopy {
public:
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    ShaderFolderCopy()
        : m_folder(std::filesystem::temp_directory_path() / ("gles1-shaders-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        // The files beside the shaders; the data's sub-folders hold none.
        for (const auto& entry : std::filesystem::directory_iterator(GLTest::ShaderFolder())) {
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), m_folder / entry.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        // Set after the copying, when every file is in place.
        Zel::SetBundleResourceFolder(m_folder.string());
    }
    // Points the bundle folder back at the real shaders before the copy is deleted, so it never
    // names a folder that is gone.
    ~ShaderFolderCopy()
    {
        Zel::SetBundleResourceFolder(GLTest::ShaderFolder());
        std::filesystem::remove_all(m_folder);
    }
    // Overwrites the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk when the call returns.
    void write(const char* name, const std::string& text) const { std::ofstream(m_folder / name) << text; }
    // Replaces the first occurrence of from in the file.
    void replace(const char* name, const std::string& from, const std::string& to) const
    {
        std::ifstream in(m_folder / name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before write() opens the same file again.
        in.close();
        const std::size_t at = text.find(from);
        // Stops a test from going on with an unspoiled file when the shader text has changed. The
        // assertion leaves only this method, not the test that called it.
        ASSERT_NE(at, std::string::npos) << from;
        write(name, text.replace(at, from.size(), to));
    }

private:
    std::filesystem::path m_folder;
};

using UberShaderTest = GLES1Test;

TEST_F(UberShaderTest, TheShippedProgramIsEveryFileWithItsSwitchesOnTop)
{
    std::vector<std::vector<std::string>> stages;
    // The strings are copied during the call, as the caller's buffers need not outlive it. One
    // entry is added per shader compiled.
    CallWatch<&Functions::ShaderSource> sources(
        [&stages](GLuint, GLsizei count, const GLchar* const* strings, const GLint*) {
            stages.emplace_back(strings, strings + count);
        });
    DrawTriangle();

    ASSERT_EQ(stages.size(), 2u);
    // One string per source file: ten for the first shader, one for the second.
    EXPECT_EQ(stages[0].size(), 10u);
    EXPECT_EQ(stages[1].size(), 1u);
    // The switches in their exact order with everything off. The first string of both stages must
    // start with them.
    const std::string defines =
        "#define CLIP_PLANE0_ENABLED 0\n#define CLIP_PLANE1_ENABLED 0\n#define CLIP_PLANE2_ENABLED 0\n"
        "#define CLIP_PLANE3_ENABLED 0\n#define CLIP_PLANE4_ENABLED 0\n#define CLIP_PLANE5_ENABLED 0\n"
        "#define LIGHTING_HINT TL_FASTEST\n#define FOG_HINT TL_FASTEST\n#define LIGHTING_ENABLED 0\n"
        "#define TEXTURE1_ENABLED 0\n#define TEXTURE2_ENABLED 0\n";
    for (const auto& stage : stages)
        EXPECT_EQ(stage.front().substr(0, defines.size()), defines);
    // The first define in the second file is LIGHT0_ON, so the common switches are not repeated
    // there.
    EXPECT_EQ(stages[0][1].find("#define"), stages[0][1].find("#define LIGHT0_ON"));

    ASSERT_EQ(State().programCache().size(), 1u);
    EXPECT_EQ(State().currentProgram()->name(), "UberShader");
    EXPECT_NE(State().currentProgram()->program(), 0u);
}

TEST_F(UberShaderTest, UniformsAreSentOnceAndOnlyWhenChanged)
{
    UniformUploads uploads;
    CallWatch<&Functions::UseProgram> useProgram;
    DrawTriangle();
    // Read after the first draw, because the program and its bindings exist only once something
    // has been drawn.
    const std::size_t bound = State().currentProgram()->uniformBindings().size();
    EXPECT_GT(bound, 0u);
    // The first draw sends each bound uniform once, even those still at their default value.
    EXPECT_EQ(uploads.total(), static_cast<int>(bound));

    uploads.reset();
    useProgram.reset();
    DrawTriangle();
    EXPECT_EQ(uploads.total(), 0);
    // The program is already in use, so an unchanged draw does not bind it again either.
    EXPECT_EQ(useProgram.count(), 0);

    // The texture environment colour is a uniform of the shipped program.
    const GLfloat colour[] = {1, 0, 0, 1};
    Context().glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
    DrawTriangle();
    EXPECT_EQ(uploads.total(), 1);
    EXPECT_EQ(uploads.vectors4.count(), 1);
    // A new colour is a new uniform value, not a new state, so no second program is built.
    EXPECT_EQ(State().programCache().size(), 1u);
}

TEST_F(UberShaderTest, AnotherProgramMakesTheNextDrawBindTheEmulationsAgain)
{
    DrawTriangle();
    const GLuint emulation = State().currentProgram()->program();
    std::vector<GLuint> bound;
    // Installed after the first draw, so the list holds only the binds that follow.
    CallWatch<&Functions::UseProgram> useProgram([&bound](GLuint program) { bound.push_back(program); });

    const GLuint other = OpenGLES::GLES2().CreateProgram();
    glUseProgram(other);
    glUseProgram(0);
    DrawTriangle();
    // The caller's program, the caller's 0, then the emulation's own. Without the third bind the
    // draw would run with no program.
    EXPECT_EQ(bound, (std::vector<GLuint>{other, 0, emulation}));
    // After the caller's 0 no program of the caller counts as current, although the emulation has
    // bound its own.
    EXPECT_EQ(Context().currentProgram(), -1);
    OpenGLES::GLES2().DeleteProgram(other);
}

TEST_F(UberShaderTest, APointerIsHandedToGLOnceForManyDraws)
{
    CallWatch<&Functions::VertexAttribPointer> pointers;
    DrawTriangle();
    EXPECT_EQ(pointers.count(), 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(pointers.count(), 1);

    // Another user of the attribute replaces GL's pointer: the array sends
    // its own again.
    const GLint location = State().clientArray(kPositionArray).location;
    // This call is counted too: 1 from the first draw, 1 from here and 1 when the array sends its
    // pointer again make 3.
    glVertexAttribPointer(static_cast<GLuint>(location), 2, GL_FLOAT, GL_FALSE, 0, kTriangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    EXPECT_EQ(pointers.count(), 3);
}

TEST_F(UberShaderTest, AFailedBuildIsKeptAndNotRetried)
{
    // Each case spoils one file by text replacement. The first breaks compiling; the second
    // compiles but uses an attribute that the emulation has no array for.
    const struct {
        const char* name;
        const char* file;
        std::string from;
        std::string to;
    } cases[] = {
        {"a file that does not compile", "main.frag", "void main()", "this is not GLSL"},
        {"an attribute the emulation does not know", "main.vert",
         "gl_Position = u_modelViewProjectionMatrix * position;",
         "gl_Position = u_modelViewProjectionMatrix * (position + a_tangent);"},
    };
    for (const auto& c : cases) {
        ShaderFolderCopy folder;
        // The declaration alone does no harm, as GLSL drops an attribute that is never used. It
        // becomes active only in the second case, where the position formula reads it.
        folder.replace("main.vert", "attribute vec4 a_position;",
                       "attribute vec4 a_position;\nattribute vec4 a_tangent;");
        folder.replace(c.file, c.from, c.to);
        // Made after the files are spoiled, so the new context starts with no program and has to
        // build from the copy.
        CreateGLESContext();
        CallWatch<&Functions::UseProgram> useProgram;
        DrawTriangle();
        // Drops what the failing build itself did; only the second draw is judged.
        useProgram.reset();
        DrawTriangle();
        ASSERT_EQ(State().programCache().size(), 1u) << c.name;
        // The failed entry stays in the cache with program 0. That is what keeps the second draw
        // from building again.
        EXPECT_EQ(State().currentProgram()->program(), 0u) << c.name;
        EXPECT_EQ(useProgram.count(), 0) << c.name;
    }
}

using PerStateProgramTest = PerStateGLES1Test;

TEST_F(PerStateProgramTest, OneProgramPerStateReusedWhenTheStateComesBack)
{
    CallWatch<&Functions::CreateProgram> created;
    DrawTriangle();
    DrawTriangle();
    // Two draws in the same state share one program.
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(State().currentProgram()->name(), "Optimized Shader 1");

    // The second round returns to states already seen. Of the four further draws only the first
    // with lighting on builds a program, which makes two in all.
    for (int i = 0; i < 2; ++i) {
        glEnable(GL_LIGHTING);
        DrawTriangle();
        glDisable(GL_LIGHTING);
        DrawTriangle();
    }
    EXPECT_EQ(created.count(), 2);
    EXPECT_EQ(State().programCache().size(), 2u);
    for (const auto& entry : State().programCache())
        EXPECT_NE(entry.program->program(), 0u) << entry.program->name();
}

TEST_F(PerStateProgramTest, ChangingTheAlphaReferenceSendsOnlyThatUniform)
{
    Context().glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.25f);
    DrawTriangle();
    // Created after the first draw, so the uploads that fill the new program are not counted.
    UniformUploads uploads;
    glAlphaFunc(GL_GREATER, 0.75f);
    DrawTriangle();
    // The reference value is a uniform and not part of the state that picks a program, so the same
    // program stays and one float is sent.
    EXPECT_EQ(uploads.total(), 1);
    EXPECT_EQ(uploads.floats.count(), 1);
}

TEST_F(PerStateProgramTest, SourcesFollowTheState)
{
    // Makes the next call enable the coordinate array of unit 1, not of unit 0.
    glClientActiveTextureARB(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Gives the list of files and their switches without drawing or compiling, so the texts can be
    // searched directly.
    ProgramSources sources = State().assemblePerStateSources();
    EXPECT_EQ(FileNames(sources.vertex), (std::vector<std::string>{"main.vert", "texture.vert", "texture1.vert"}));
    EXPECT_EQ(FileNames(sources.fragment), (std::vector<std::string>{"main.frag"}));
    EXPECT_NE(sources.vertex[0]->text().find("#define TEXCOORD1_ENABLED 1\n"), std::string::npos);
    EXPECT_NE(sources.vertex[1]->text().find("#define TEXTURE1_MATRIX_ENABLED 0\n"), std::string::npos);
    EXPECT_NE(sources.fragment[0]->text().find("#define ALPHA_TEST_ENABLED 0\n"), std::string::npos);

    // The fourth component decides: 0 makes a light directional, 1 gives it a position.
    const GLfloat directional[] = {0, 0, 1, 0};
    const GLfloat positional[] = {0, 0, 1, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glLightfv(GL_LIGHT0, GL_POSITION, directional);
    glLightfv(GL_LIGHT1, GL_POSITION, positional);
    const std::string nonDirectional = "#define NON_DIRECTIONAL_LIGHT_ENABLED ";
    // Copied into a string, because the sources are a temporary that ends with this statement.
    std::string text = State().assemblePerStateSources().vertex.front()->text();
    EXPECT_NE(text.find(nonDirectional + "1\n"), std::string::npos);
    // Only enabled lights count. With light 1 off just the directional light 0 is left, and the
    // switch falls back to 0.
    glDisable(GL_LIGHT1);
    text = State().assemblePerStateSources().vertex.front()->text();
    EXPECT_NE(text.find(nonDirectional + "0\n"), std::string::npos);
}

// Moving from w = 0 to w = 1 flips a switch in the shader text, so the second draw needs a second
// program although the same light is on.
TEST_F(PerStateProgramTest, APositionalLightGetsAProgramOfItsOwn)
{
    const GLfloat directional[] = {0, 0, 1, 0};
    const GLfloat positional[] = {0, 0, 1, 1};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, directional);
    DrawTriangle();
    glLightfv(GL_LIGHT0, GL_POSITION, positional);
    DrawTriangle();
    EXPECT_EQ(State().programCache().size(), 2u);
}

TEST(ShaderSourceTest, FilesLoadWholeUpToTheBufferAndNotBeyond)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gles1-source-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Zel::SetBundleResourceFolder(folder.string());
    struct Case {
        std::size_t size;
        bool loads;
    };
    // The largest file that loads is one byte smaller than the buffer; a file of exactly the
    // buffer's size is refused.
    for (const Case c : {Case{kShaderFileBufferSize - 1, true}, Case{kShaderFileBufferSize, false}}) {
        std::ofstream(folder / "big.vert") << std::string(c.size, 'x');
        ShaderFile file("big.vert", GL_VERTEX_SHADER);
        ShaderSource source(&file, "#define A 1\n");
        EXPECT_EQ(source.load(), c.loads) << c.size;
        // After a refused load the text is the defines alone, with no part of the file.
        EXPECT_EQ(source.text().size(), std::string("#define A 1\n").size() + (c.loads ? c.size : 0)) << c.size;
    }
    // A file that is not found has an empty path, and its source still yields the defines.
    ShaderFile missing("missing.vert", GL_VERTEX_SHADER);
    EXPECT_TRUE(missing.path().empty());
    ShaderSource source(&missing, "#define B 0\n");
    EXPECT_EQ(source.text(), "#define B 0\n");

    // Put back before the folder is deleted, since later tests read their shaders through this
    // setting.
    Zel::SetBundleResourceFolder(GLTest::ShaderFolder());
    std::filesystem::remove_all(folder);
}

} // namespace
