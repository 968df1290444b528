#include "engine/scene/widgets/cGameEditBox.h"

#include "engine/app/input/cInputManager.h"
#include "engine/app/shell/cWin32Application.h"
#include "engine/graphics/text/cGraphicsText.h"
#include "engine/graphics/text/cTextObject.h"
#include "engine/scene/cSceneManager.h"
#include "engine/scene/input/InputEdges.h"
#include "engine/scene/neighbours/cSoundService.h"
#include "engine/scene/widgets/FixRightToLeftText.h"
#include "platform/window/KeyCodes.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsHighSurrogate(char16_t code)
{
    return code >= 0xD800 && code <= 0xDBFF;
}

bool IsLowSurrogate(char16_t code)
{
    return code >= 0xDC00 && code <= 0xDFFF;
}

} // namespace

cGameEditBox::cGameEditBox(std::string name, cGameObject* parent)
    : cGameObject(std::move(name), parent)
    , m_pOnEnter(&GetEventEntry("on_enter"))
    , m_pOnChange(&GetEventEntry("on_change"))
{
    SetDrawable(&m_drawable);
    cPropertyMap& properties = GetProperties();
    properties.GetTable().BindInt("max_length", &m_maxLength);
    properties.BindBool("allow_any_char", &m_bAllowAnyChar);
    properties.BindBool("allow_paste", &m_bAllowPaste);
    properties.AddBinder<cStringText>("sound", this, nullptr, &cGameEditBox::SetSound);
    m_drawable.BindSettingProperties(properties);
    properties.AddBinder<cWideText>("text", this, &cGameEditBox::GetTextProperty, &cGameEditBox::SetText);
}

cGameEditBox::~cGameEditBox()
{
    // The drawable goes before the object: nothing the object's destruction runs may reach it.
    if (GetDrawable() == &m_drawable)
        SetDrawable(nullptr);
}

void cGameEditBox::SaveMatrix()
{
    m_savedMatrix = GetNode().GetLocalMatrix();
    m_bMatrixSaved = true;
}

void cGameEditBox::OnLoaded()
{
    SaveMatrix();
    m_caretWidth = 0.0f;
    const int32_t horizontal = m_drawable.GetAlignment() & 3;
    if (horizontal != 1 && horizontal != 2)
        return;
    cTextGeometry caret;
    caret.SetFont(m_drawable.GetTextLayout().GetFont());
    const char16_t caretText[] = {kCaret, 0};
    CreateGraphicsText()->Build(TextRectOf(m_drawable.GetBox()), caret, caretText, 0);
    const cBoundingBox& laid = caret.GetBoundingBox();
    if (!laid.IsEmpty())
        m_caretWidth = laid.m_max.x - laid.m_min.x;
}

void cGameEditBox::SetText(const std::u16string& text)
{
    m_text = text;
    FireEntry(*m_pOnChange);
    RefreshText();
}

void cGameEditBox::RefreshText()
{
    // A box made by code keeps the placement it had when its text was first shown.
    if (!m_bMatrixSaved)
        SaveMatrix();
    // Aligned text leaves half the caret's room on its right: the text itself stays centred (or as near the right
    // edge) whether or not the caret shows, and Render keeps that room while the caret is hidden.
    cMatrix matrix = m_savedMatrix;
    const cVector3 row = matrix.GetRow(0);
    const float scaleX = std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z);
    matrix.m[3][0] += CaretShift() * 0.5f * scaleX;
    GetNode().SetLocalMatrix(matrix);
    const std::u16string caret = m_bCaretShown ? std::u16string(1, kCaret) : std::u16string();
    m_drawable.SetText(FixRightToLeftText(m_text) + caret);
}

void cGameEditBox::Update(float dt)
{
    cGameObject::Update(dt);
    m_blinkTimer -= dt;
    m_repeatTimer -= dt;
    if (m_blinkTimer >= 0.0f)
        return;
    m_blinkTimer = kBlinkInterval;
    m_bCaretShown = !m_bCaretShown;
    RefreshText();
}

void cGameEditBox::Render()
{
    if (m_bCaretShown || CaretShift() == 0.0f)
    {
        cGameObject::Render();
        return;
    }
    // Without the caret the text is placed as if the caret were there, so aligned text does not jump.
    m_drawable.Layout();
    cTextGeometry& layout = m_drawable.GetTextLayout();
    const cBoundingBox saved = layout.GetBoundingBox();
    cBoundingBox widened = saved;
    widened.m_max.x += CaretShift();
    layout.SetBoundingBox(widened);
    cGameObject::Render();
    layout.SetBoundingBox(saved);
}

bool cGameEditBox::OnInput()
{
    cGameObject::OnInput();
    if (!HandleEditKeys())
        return false;
    // A held Backspace types no character, yet its repeat keeps its quarter second.
    if (InputEdges::IsKeyDown(KeyCode::Backspace))
        return false;
    // Keys pressed since the frame before type at once, in the order they came: a fast typist's keys often share
    // a frame (on a slow machine most of all), and held keys read in scan-code order would swap them or lose a key typed
    // twice.
    const std::u16string pressed = ReadCharacters(true);
    if (!pressed.empty())
    {
        Append(pressed);
        return false;
    }
    // Held keys repeat a quarter second apart; letting go of every key lets the next one through at once.
    const std::u16string held = ReadCharacters(false);
    if (held.empty())
        m_repeatTimer = 0.0f;
    else if (m_repeatTimer <= 0.0f)
        Append(held);
    return false;
}

bool cGameEditBox::HandleEditKeys()
{
    if (InputEdges::WasKeyPressed(KeyCode::Backspace) ||
        (m_repeatTimer < 0.0f && InputEdges::IsKeyDown(KeyCode::Backspace)))
    {
        EraseLast();
        return false;
    }
    if (InputEdges::WasKeyReleased(KeyCode::Backspace))
    {
        m_repeatTimer = 0.0f;
        return false;
    }
    if (InputEdges::WasModifierPressed(cInputManager::MODIFIER_ENTER))
    {
        FireEntry(*m_pOnEnter);
        return false;
    }
    return !InputEdges::IsModifierDown(cInputManager::MODIFIER_ENTER);
}

void cGameEditBox::EraseLast()
{
    if (m_text.empty())
        return;
    // A character beyond the basic plane goes as a whole: half of it would be no character at all.
    const size_t size = m_text.size();
    const bool pair = size >= 2 && IsLowSurrogate(m_text[size - 1]) && IsHighSurrogate(m_text[size - 2]);
    m_text.resize(size - (pair ? 2 : 1));
    RefreshText();
    m_repeatTimer = kRepeatInterval;
    FireEntry(*m_pOnChange);
}

std::u16string cGameEditBox::ReadCharacters(bool pressedOnly) const
{
    std::u16string characters;
    const bool paste = m_bAllowPaste && InputEdges::IsModifierDown(cInputManager::MODIFIER_CTRL) &&
                       InputEdges::WasKeyPressed(KeyCode::V);
    if (paste && cWin32Application::IsCreated())
        cWin32Application::GetInstance()->GetClipboardText(characters);
    else if (!paste && cInputManager::IsCreated() && pressedOnly)
        cInputManager::GetInstance()->GetPressedText(characters);
    else if (!paste && cInputManager::IsCreated())
        cInputManager::GetInstance()->GetTypedText(characters);
    return characters;
}

bool cGameEditBox::CanType(char16_t code) const
{
    if (code == kCaret && !m_bAllowAnyChar)
        return false;
    // The layout draws a blank by the font's space width, without a glyph.
    return code == u' ' || CreateGraphicsText()->HasGlyph(m_drawable.GetFontId(), code);
}

void cGameEditBox::Append(const std::u16string& characters)
{
    for (char16_t code : characters)
        if (CanType(code))
            m_text += code;
    const size_t maxLength = size_t(std::max(m_maxLength, 0));
    if (m_text.size() < maxLength)
    {
        if (cSceneManager::IsCreated())
            GetSceneManager()->GetSound().PlaySound(m_sound, false, 0.0f, 1.0f);
    }
    else
    {
        m_text.resize(maxLength);
    }
    RefreshText();
    m_repeatTimer = kRepeatInterval;
    FireEntry(*m_pOnChange);
}
