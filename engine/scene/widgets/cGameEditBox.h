#pragma once

#include "engine/core/geometry/GeometryTypes.h"
#include "engine/core/cFunctor.h"
#include "engine/scene/cGameObject.h"
#include "engine/scene/drawables/cTextDrawable.h"

#include <cstdint>
#include <string>

// The object kind "editbox": a one-line text entry. It shows its text (right-to-left runs rearranged for drawing)
// with a caret "_" that blinks every half second, appends the characters of the keys held (or, with "allow_paste",
// the clipboard's text on Ctrl+V) when its font can draw them, erases the last character with Backspace, repeats
// held keys every quarter second (a key pressed meanwhile types at once), and keeps at most "max_length" UTF-16 units. "on_change" fires after every
// change of the text (typing, erasing, the "text" property), "on_enter" when Enter is pressed. It never keeps the
// input from its children.
//
// Properties: "max_length" (22; a negative length keeps nothing), "allow_any_char" (false: "_" cannot be typed),
// "allow_paste" (false), "text" (UTF-8 on the property side), and set only "sound" (the typing sound's name),
// "alignment", "text_id", "font_id" (to the text drawable).
class cGameEditBox : public cGameObject
{
public:
    static constexpr char16_t kCaret = u'_';
    static constexpr float kBlinkInterval = 0.5f;
    static constexpr float kRepeatInterval = 0.25f;
    static constexpr int32_t kDefaultMaxLength = 22;

    explicit cGameEditBox(std::string name, cGameObject* parent = nullptr);
    ~cGameEditBox() override;

    const char* GetTypeName() const override { return "editbox"; }
    // Keeps the node's placement as the caret-less one and measures the caret in the drawable's font.
    void OnLoaded() override;
    // Reads the keyboard; always false.
    bool OnInput() override;
    void Update(float dt) override;
    void Render() override;

    // Replaces the text, fires "on_change" and shows the new text.
    void SetText(const std::u16string& text);
    const std::u16string& GetText() const { return m_text; }
    // Shows the text with the caret when it is in its shown phase.
    void RefreshText();

    bool IsCaretShown() const { return m_bCaretShown; }
    float GetCaretWidth() const { return m_caretWidth; }
    float GetRepeatTimer() const { return m_repeatTimer; }
    cTextDrawable& GetTextDrawable() { return m_drawable; }

private:
    void GetTextProperty(std::u16string& text) const { text = m_text; }
    void SetSound(const std::string& sound) { m_sound = sound; }
    // False when the key handling ended before the characters were read.
    bool HandleEditKeys();
    void EraseLast();
    // The clipboard's text on Ctrl+V (when pasting is allowed), else what the keys held now (or only the keys
    // pressed now) type.
    std::u16string ReadCharacters(bool pressedOnly) const;
    void Append(const std::u16string& characters);
    bool CanType(char16_t code) const;
    // The caret's width in the drawable's units: 0 for left-aligned text and before it was measured.
    float CaretShift() const { return m_caretWidth > 0.0f ? m_caretWidth : 0.0f; }
    void SaveMatrix();

    std::string m_sound;
    cFunctorRef* m_pOnEnter;
    cFunctorRef* m_pOnChange;
    float m_blinkTimer = 0.0f;
    float m_repeatTimer = 0.0f;
    int32_t m_maxLength = kDefaultMaxLength;
    bool m_bAllowAnyChar = false;
    bool m_bAllowPaste = false;
    cTextDrawable m_drawable;
    std::u16string m_text;
    bool m_bCaretShown = false;
    bool m_bMatrixSaved = false;
    cMatrix m_savedMatrix;
    float m_caretWidth = -1.0f;
};
