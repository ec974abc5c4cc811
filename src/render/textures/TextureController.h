// Procedural animation of a texture's image. A texture whose texture info
// names a "proceduretype" owns one controller of that kind; the controller
// reads its parameters from the texture's info lines, is set up once the
// image is loaded and uploaded, and is updated whenever the texture is bound.
//
// The kinds are created here with their owner and do nothing yet: their
// animations are filled in with the controllers themselves.
#pragma once

#include <memory>

class CVorTextureBasic;

class TextureController {
public:
    explicit TextureController(CVorTextureBasic* owner) : m_owner(owner) {}
    virtual ~TextureController() = default;
    TextureController(const TextureController&) = delete;
    TextureController& operator=(const TextureController&) = delete;

    // Advances the animation and uploads the new image.
    virtual void Update() {}
    // Runs after the owner's uncompressed image is loaded and uploaded.
    virtual void Initialise() {}
    // Offered every texture-info line of the owner.
    virtual void ReadParameter(const char* /*line*/) {}

    CVorTextureBasic* GetOwner() const { return m_owner; }

private:
    CVorTextureBasic* m_owner;
};

class WaterTextureController : public TextureController {
    using TextureController::TextureController;
};
class LifeTextureController : public TextureController {
    using TextureController::TextureController;
};
class PerlinTextureController : public TextureController {
    using TextureController::TextureController;
};
class VandrelTextureController : public TextureController {
    using TextureController::TextureController;
};
class WaveTextureController : public TextureController {
    using TextureController::TextureController;
};
class CycleTIDTextureController : public TextureController {
    using TextureController::TextureController;
};
class RandomTextureController : public TextureController {
    using TextureController::TextureController;
};
class RingDistortTextureController : public TextureController {
    using TextureController::TextureController;
};

// The controller a "proceduretype" word names (compared with case), or null
// for a word that names none.
std::unique_ptr<TextureController> CreateTextureController(const char* procedureType, CVorTextureBasic* owner);
