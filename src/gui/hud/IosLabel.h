// A text label of the touch interface: the text drawn with the dialog font
// over a background picture stretched across the label, shrinking until it
// fits. The conversation panels show the spoken line in one, the gamepad
// menu its captions.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "gui/hud/IosControl.h"

class CVorGUIImage;

// A text as a touch label keeps it: copied into 2048 characters at most,
// each line feed written as two spaces when asked, the line feeds left at
// the end taken off.
CExoText ConvertTouchText(const CExoText& text, bool lineFeedsAsSpaces);

class IosLabel : public IosControl {
public:
    static constexpr const char* kDefaultBackground = "ipho_dialog";
    static constexpr std::int32_t kDefaultFontSize = 24;
    static constexpr std::int32_t kDefaultMaxLines = 4;

    IosLabel();
    ~IosLabel() override;

    // Null leaves no picture.
    void SetBackgroundImage(const char* textureName);
    void SetFontSize(std::int32_t size) { m_fontSize = size; }
    void SetLineFeedsAsSpaces(bool asSpaces) { m_lineFeedsAsSpaces = asSpaces; }
    void SetText(const CExoText& text) { m_text = ConvertTouchText(text, m_lineFeedsAsSpaces); }
    const CExoText& GetLabelText() const { return m_text; }
    std::int32_t GetFontSize() const { return m_fontSize; }
    bool AreLineFeedsSpaces() const { return m_lineFeedsAsSpaces; }

    void Draw(float timeStep) override;

    // Each line centred; the text must fit this many lines. The owners set
    // them directly.
    bool centred = true;
    std::int32_t maxLines = kDefaultMaxLines;

protected:
    // The text in the box (pixels of the current clip rectangle) at the
    // label's font size.
    void DrawTextInBox(const CExoText& text, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, std::int32_t lines) const;

private:
    std::int32_t m_fontSize = kDefaultFontSize;
    bool m_lineFeedsAsSpaces = true;
    std::unique_ptr<CVorGUIImage> m_background;
    CExoText m_text;
};
