// The program side of the fixed-function state: assembling the shader
// sources, the program cache and the selection, upload and array binding of
// each emulated draw.
#include <algorithm>
#include <cstring>
#include <string>

#include "render/gles1/FixedFunctionState.h"
#include "render/gles1/GLEnums.h"
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/OpenGLESDiagnostics.h"
#include "render/gles1/Shader.h"
#include "render/gles1/ShaderFile.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// The switches of the shipped program: clip planes, lighting and texture
// units 1 and 2 compiled out, the fastest lighting and fog paths chosen; the
// rest, alpha test and fog among it, is decided from the uniforms at run
// time.
constexpr const char* kUberDefines[] = {
    "#define CLIP_PLANE0_ENABLED 0",    "#define CLIP_PLANE1_ENABLED 0", "#define CLIP_PLANE2_ENABLED 0",
    "#define CLIP_PLANE3_ENABLED 0",    "#define CLIP_PLANE4_ENABLED 0", "#define CLIP_PLANE5_ENABLED 0",
    "#define LIGHTING_HINT TL_FASTEST", "#define FOG_HINT TL_FASTEST",   "#define LIGHTING_ENABLED 0",
    "#define TEXTURE1_ENABLED 0",       "#define TEXTURE2_ENABLED 0",
};

const char* const kUberShaderName = "UberShader";
const char* const kOptimizedShaderName = "Optimized Shader ";

// The key bit, beside the 28 flags, that records whether a lit light is
// positional: the per-state sources define NON_DIRECTIONAL_LIGHT_ENABLED
// from it, so programs built with and without it must not be shared.
constexpr std::uint32_t kNonDirectionalLightBit = 1u << kFlagEntryCount;

// Any stage other than GL_VERTEX_SHADER falls to the fragment list, so callers pass only the two
// stages of ES 2.0.
std::vector<std::unique_ptr<ShaderSource>>& ListFor(ProgramSources& sources, GLenum stage)
{
    return stage == GL_VERTEX_SHADER ? sources.vertex : sources.fragment;
}

// Sources are matched by the address of their file, so a file named by several uniforms enters a
// stage once.
bool Holds(const std::vector<std::unique_ptr<ShaderSource>>& list, const ShaderFile* file)
{
    return std::any_of(list.begin(), list.end(), [file](const auto& source) { return source->file() == file; });
}

} // namespace

// Walks the slots in ascending order, and that order becomes the order of the sources in each
// stage. The main files have the lowest slot of their stage (0 and 10), so they end up at the
// front of the lists.
ProgramSources FixedFunctionState::assembleUberSources()
{
    ProgramSources sources;
    for (int slot = 0; slot < kShaderFileSlots; ++slot) {
        ShaderFile* const file = shaderFile(slot);
        if (!file)
            continue;
        auto& list = slot < kFirstFragmentSlot ? sources.vertex : sources.fragment;
        list.push_back(std::make_unique<ShaderSource>(file, std::string()));
    }
    for (auto* list : {&sources.vertex, &sources.fragment}) {
        if (list->empty())
            continue;
        // Both stages get the same switches, and only their first source carries them. The later
        // sources of a stage therefore rely on the main file staying at the front.
        for (const char* line : kUberDefines)
            list->front()->appendLine(std::string(line) + "\n");
    }
    return sources;
}

// A light counts only when lighting and the light itself are on and the w of its position is not
// zero. An enabled light at (0, 0, 1, 0) gives false, one at (2, 3, 4, 1) gives true. With
// lighting off the answer is false whatever the positions hold, so leftover light state does not
// split the program cache.
bool FixedFunctionState::nonDirectionalLightEnabled() const
{
    if (uniform(kLightingEnabled).stateValue() == 0)
        return false;
    for (int light = 0; light < kLightCount; ++light) {
        // The cast is unchecked: the kLightCount entries from kLight0Position on must be
        // consecutive and hold four-float vectors.
        const auto& position = static_cast<const Uniform<Vector4<float>>&>(uniform(kLight0Position + light)).value();
        if (uniform(kLight0Enabled + light).stateValue() != 0 && position[3] != 0.0f)
            return true;
    }
    return false;
}

ProgramSources FixedFunctionState::assemblePerStateSources()
{
    ProgramSources sources;
    // The main files go in before the loop below, which keeps them at the front whatever order the
    // uniform table names the other files in.
    sources.vertex.push_back(std::make_unique<ShaderSource>(shaderFile(kMainVertexFile), std::string()));
    sources.fragment.push_back(std::make_unique<ShaderSource>(shaderFile(kMainFragmentFile), std::string()));

    for (int index = 0; index < kUniformCount; ++index) {
        for (ShaderFile* file : uniform(index).files()) {
            if (!file)
                continue;
            auto& list = ListFor(sources, file->stage());
            if (!Holds(list, file))
                list.push_back(std::make_unique<ShaderSource>(file, std::string()));
        }
    }

    // State entries come first in the table, flags before settings, so the index alone picks the
    // accessor. A define line goes only to sources already gathered whose file the entry lists;
    // this step adds no files.
    for (int index = 0; index < kStateEntryCount; ++index) {
        const bool isFlag = index < kFlagEntryCount;
        const std::string line = isFlag ? flag(index).defineLine() : setting(index).defineLine();
        const auto& defineFiles = isFlag ? flag(index).defineFiles() : setting(index).defineFiles();
        for (auto* list : {&sources.vertex, &sources.fragment}) {
            for (const auto& source : *list) {
                if (std::find(defineFiles.begin(), defineFiles.end(), source->file()) != defineFiles.end())
                    source->appendLine(line);
            }
        }
    }
    // This value combines several entries, so no single one can supply its line. It must agree
    // with the extra bit set by computeStateKey, which calls the same function.
    sources.vertex.front()->appendLine(std::string("#define NON_DIRECTIONAL_LIGHT_ENABLED ") +
                                       (nonDirectionalLightEnabled() ? "1" : "0") + "\n");
    return sources;
}

// The current program is kept as an index because adding to the cache vector can move its entries.
const ShaderProgram* FixedFunctionState::currentProgram() const
{
    if (m_currentEntry < 0)
        return nullptr;
    return m_programCache[static_cast<std::size_t>(m_currentEntry)].program.get();
}

// Word 0 packs the flags one bit each, and every setting then takes a whole word. With flags 0 and
// 3 on, word 0 is 0x9, or 0x10000009 when a positional light is lit too; setting 28 goes to word
// 1, setting 29 to word 2. Anything that changes the per-state sources has to be part of this key,
// or a draw would get a program built for another state.
void FixedFunctionState::computeStateKey()
{
    m_stateKey[0] = 0;
    for (int index = 0; index < kFlagEntryCount; ++index) {
        if (uniform(index).stateValue() != 0)
            m_stateKey[0] |= 1u << index;
    }
    if (nonDirectionalLightEnabled())
        m_stateKey[0] |= kNonDirectionalLightBit;
    for (int index = kFlagEntryCount; index < kStateEntryCount; ++index)
        m_stateKey[1 + index - kFlagEntryCount] = static_cast<std::uint32_t>(uniform(index).stateValue());
}

// Stores m_stateKey as it stands, so the per-state path must compute the key first; the uber path
// never compares it. The new entry is not made current here, and the returned reference lasts only
// until the next entry is added.
ProgramCacheEntry& FixedFunctionState::addProgram(ProgramSources sources, const std::string& name)
{
    auto vertexShader = std::make_unique<Shader>(GL_VERTEX_SHADER, std::move(sources.vertex));
    auto fragmentShader = std::make_unique<Shader>(GL_FRAGMENT_SHADER, std::move(sources.fragment));
    ProgramCacheEntry entry;
    std::memcpy(entry.key, m_stateKey, sizeof entry.key);
    entry.program = std::make_unique<ShaderProgram>(name, std::move(vertexShader), std::move(fragmentShader));
    m_programCache.push_back(std::move(entry));
    return m_programCache.back();
}

// Uniforms and client arrays are shared by all programs while locations belong to one, so each
// switch rewrites the locations before anything is uploaded or bound.
void FixedFunctionState::makeCurrent(int entry)
{
    m_currentEntry = entry;
    const ShaderProgram& program = *currentProgram();
    program.use();
    for (const UniformBinding& binding : program.uniformBindings())
        uniform(binding.index).setLocation(binding.location);
    for (const AttributeBinding& binding : program.attributeBindings()) {
        ClientArray& array = m_clientArrays[static_cast<std::size_t>(binding.array)];
        // GL holds the pointer of the old location only.
        if (array.location != binding.location)
            array.pointerSent = false;
        // Stored only after the comparison above. An array moving from location 1 to 2 thus has
        // its pointer sent again at the next bind.
        array.location = binding.location;
    }
}

void FixedFunctionState::bindClientArray(ClientArray& array)
{
    OpenGLES20Context* const context = GetCurrentContext();
    if (!context)
        return;
    const auto location = static_cast<GLuint>(array.location);
    if (!array.enabled) {
        // pointerSent is left alone, since GL keeps the pointer of a disabled attribute and
        // enabling it again needs no new one.
        context->glDisableVertexAttribArray(location);
        // The constant value belongs to the attribute index, which other
        // programs share, so it is given again at every draw.
        if (&array == &m_clientArrays[kColorArray])
            GLES2().VertexAttrib4fv(location, CurrentColour().data());
        return;
    }
    context->glEnableVertexAttribArray(location);
    if (!array.pointerSent) {
        GLES2().VertexAttribPointer(location, array.size, array.type, array.normalized, array.stride, array.pointer);
        array.pointerSent = true;
    }
}

// Needs the current program in use and its locations set, because GL writes uniforms to the
// program in use. Only the uniforms and arrays this program binds are visited.
void FixedFunctionState::bindAndUpload(bool arraysFirst)
{
    const ShaderProgram* const program = currentProgram();
    const auto bindArrays = [this, program] {
        for (const AttributeBinding& binding : program->attributeBindings())
            bindClientArray(m_clientArrays[static_cast<std::size_t>(binding.array)]);
    };
    if (arraysFirst)
        bindArrays();
    for (const UniformBinding& binding : program->uniformBindings())
        uniform(binding.index).upload();
    if (!arraysFirst)
        bindArrays();
}

void FixedFunctionState::selectUberProgram(int programValue)
{
    // Built once, at the first draw; later state changes reach this program through uniforms
    // alone.
    if (m_currentEntry < 0) {
        addProgram(assembleUberSources(), kUberShaderName);
        makeCurrent(static_cast<int>(m_programCache.size()) - 1);
    }
    if (programValue == 0)
        currentProgram()->use();
    bindAndUpload(false);
}

void FixedFunctionState::selectPerStateProgram(int programValue)
{
    computeStateKey();
    int match = -1;
    for (std::size_t entry = 0; entry < m_programCache.size(); ++entry) {
        // The key is an array of 32-bit words without padding, so comparing bytes is exact.
        if (std::memcmp(m_programCache[entry].key, m_stateKey, sizeof m_stateKey) == 0) {
            match = static_cast<int>(entry);
            break;
        }
    }
    if (match < 0) {
        ProgramSources sources = assemblePerStateSources();
        // The listing has to come before addProgram, which takes the sources away.
        if (LogErrors()) {
            LogText("Using shader files:");
            for (const auto* list : {&sources.vertex, &sources.fragment}) {
                for (const auto& source : *list)
                    LogText(source->file()->path());
            }
        }
        // The number is the cache size before the insertion plus one, so the first program is
        // number 1 at index 0.
        addProgram(std::move(sources), kOptimizedShaderName + std::to_string(m_programCache.size() + 1));
        match = static_cast<int>(m_programCache.size()) - 1;
    }
    // makeCurrent already puts the program in use, so the rebind is needed only when the entry
    // stays the same but GL has another program bound.
    if (match != m_currentEntry)
        makeCurrent(match);
    else if (programValue == 0)
        currentProgram()->use();
    bindAndUpload(true);
}

void FixedFunctionState::selectProgram(int programValue)
{
    if (m_useUberShader)
        selectUberProgram(programValue);
    else
        selectPerStateProgram(programValue);
}

} // namespace OpenGLES::OpenGLES2
