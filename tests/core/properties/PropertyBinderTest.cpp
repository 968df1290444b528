/*
 * Tests the property binders, which expose one value both as text and through typed pointers.
 * Variable binders such as cIntBinder hold a pointer to a variable. MakeAccessorBinder builds a
 * cPropertyBinder around an owner object and a getter and setter, either member functions or free
 * functions taking the owner, with the text conversion chosen by its template argument. The tests
 * hold the result in a unique_ptr. cOwner records how often SetFlag runs, so the tests can see
 * which calls reached the owner.
 */
#include "engine/core/properties/PropertyBinders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// SetText parses into the bound variable and GetText formats it back: floats with six decimals,
// hex in lower case without a prefix, and strings exactly as given, spaces included. Text that is
// not valid hex leaves the value unchanged.
TEST(PropertyBinders, VariableBindersConvertBothWays)
{
    int32_t i = 0;
    bool b = false;
    float f = 0;
    uint32_t h = 7;
    std::string s;
    cIntBinder ib(&i);
    cBoolBinder bb(&b);
    cFloatBinder fb(&f);
    cHexBinder hb(&h);
    cStringBinder sb(&s);

    ib.SetText("-12");
    bb.SetText("true");
    fb.SetText("0.25");
    hb.SetText("ff00");
    sb.SetText(" as is ");
    EXPECT_EQ(i, -12);
    EXPECT_TRUE(b);
    EXPECT_FLOAT_EQ(f, 0.25f);
    EXPECT_EQ(h, 0xFF00u);
    EXPECT_EQ(s, " as is ");

    std::string text;
    ib.GetText(text);
    EXPECT_EQ(text, "-12");
    bb.GetText(text);
    EXPECT_EQ(text, "true");
    fb.GetText(text);
    EXPECT_EQ(text, "0.250000");
    hb.GetText(text);
    EXPECT_EQ(text, "ff00");
    sb.GetText(text);
    EXPECT_EQ(text, " as is ");

    hb.SetText("not hex");
    EXPECT_EQ(h, 0xFF00u);
}

// For an int binder, SetValue and GetValue copy through a pointer to the bound type.
TEST(PropertyBinders, TypedValues)
{
    int32_t i = 0;
    cIntBinder ib(&i);
    const int32_t in = 5;
    ib.SetValue(&in);
    int32_t out = 0;
    ib.GetValue(&out);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(out, 5);

    // Text binders ignore typed access.
    std::string s = "keep";
    cStringBinder sb(&s);
    const std::string other = "other";
    sb.SetValue(&other);
    std::string read = "untouched";
    sb.GetValue(&read);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(read, "untouched");
    cTextValue tv("held");
    tv.SetValue(&other);
    tv.GetValue(&read);
    EXPECT_EQ(read, "untouched");
    tv.GetText(read);
    EXPECT_EQ(read, "held");
}

// Missing vector components become 0. The matrix text lists the first three columns of each of the
// four rows, twelve numbers in all. The binder resets the fourth column to 0 0 0 1, which is why
// m[0][3] changes from 5 to 0. Because only 11 numbers are given, the twelfth slot, m[3][2], keeps
// its 7.
TEST(PropertyBinders, VectorAndMatrixVariables)
{
    cVector3 v(9, 9, 9);
    cVector3Binder vb(&v);
    vb.SetText("1 -2.5");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, -2.5f);
    EXPECT_EQ(v.z, 0.0f) << "missing numbers are 0";
    std::string text;
    vb.GetText(text);
    EXPECT_EQ(text, "1.000000 -2.500000 0.000000");

    cMatrix m;
    m.m[0][3] = 5.0f;
    m.m[3][2] = 7.0f;
    cMatrixBinder mb(&m);
    mb.SetText("1 2 3 4 5 6 7 8 9 10 11");
    const float expected[4][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 7, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.m[r][c], expected[r][c]) << r << "," << c;
    mb.GetText(text);
    EXPECT_EQ(text, "1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000 8.000000 9.000000 "
                    "10.000000 11.000000 7.000000");
    cMatrix copy;
    mb.GetValue(&copy);
    EXPECT_EQ(copy, m);
}

// m_sets counts SetFlag calls so the tests can tell whether a setter ran.
class cOwner
{
public:
    void GetFlag(bool& out) const { out = m_flag; }
    void SetFlag(bool value) { m_flag = value; ++m_sets; }
    int GetCount() const { return m_count; }
    void SetCount(int value) { m_count = value; }
    void GetName(std::string& out) const { out = m_name; }
    void SetName(const std::string& value) { m_name = value; }

    void GetTitle(std::u16string& out) const { out = m_title; }
    void SetTitle(const std::u16string& value) { m_title = value; }
    cVector3 GetPosition() const { return m_position; }
    void SetPosition(const cVector3& value) { m_position = value; }

    std::u16string m_title;
    cVector3 m_position;
    bool m_flag = false;
    int m_count = 0;
    int m_sets = 0;
    std::string m_name;
};

// "1" is accepted as true, and GetText writes "true". m_sets reaches 2: one call from SetText and
// one from SetValue.
TEST(PropertyBinders, AccessorBindersCallTheOwner)
{
    cOwner owner;
    std::unique_ptr<cPropertyBinder> flag(MakeAccessorBinder<cBoolText>(&owner, &cOwner::GetFlag, &cOwner::SetFlag));
    std::unique_ptr<cPropertyBinder> count(
        MakeAccessorBinder<cIntText>(&owner, &cOwner::GetCount, &cOwner::SetCount));
    std::unique_ptr<cPropertyBinder> name(MakeAccessorBinder<cStringText>(&owner, &cOwner::GetName, &cOwner::SetName));

    flag->SetText("1");
    count->SetText("17");
    name->SetText("hotel");
    EXPECT_TRUE(owner.m_flag);
    EXPECT_EQ(owner.m_count, 17);
    EXPECT_EQ(owner.m_name, "hotel");

    std::string text;
    flag->GetText(text);
    EXPECT_EQ(text, "true");
    count->GetText(text);
    EXPECT_EQ(text, "17");
    name->GetText(text);
    EXPECT_EQ(text, "hotel");

    const bool off = false;
    flag->SetValue(&off);
    bool read = true;
    flag->GetValue(&read);
    EXPECT_FALSE(read);
    EXPECT_EQ(owner.m_sets, 2);
}

// cWideText converts UTF-8 text to UTF-16 and back, so the two-byte é becomes one 16-bit
// character. The position getter returns by value instead of filling an out parameter.
TEST(PropertyBinders, WideAndVectorAccessors)
{
    cOwner owner;
    std::unique_ptr<cPropertyBinder> title(
        MakeAccessorBinder<cWideText>(&owner, &cOwner::GetTitle, &cOwner::SetTitle));
    std::unique_ptr<cPropertyBinder> position(
        MakeAccessorBinder<cVector3Text>(&owner, &cOwner::GetPosition, &cOwner::SetPosition));
    title->SetText("Caf\xC3\xA9");
    EXPECT_EQ(owner.m_title, u"Caf\u00E9");
    std::string text;
    title->GetText(text);
    EXPECT_EQ(text, "Caf\xC3\xA9");

    position->SetText("1 2 3");
    EXPECT_EQ(owner.m_position.z, 3.0f);
    const cVector3 moved(4, 5, 6);
    position->SetValue(&moved);
    position->GetText(text);
    EXPECT_EQ(text, "4.000000 5.000000 6.000000");
}

// The brackets show that GetText went through this function rather than reading the field.
void ReadName(cOwner* owner, std::string& out)
{
    out = "[" + owner->m_name + "]";
}

void WriteName(cOwner* owner, const std::string& value)
{
    owner->m_name = value;
}

// Free functions that take the owner pointer first can stand in for member accessors.
TEST(PropertyBinders, TextCallbacksAsFreeFunctions)
{
    cOwner owner;
    std::unique_ptr<cPropertyBinder> name(MakeAccessorBinder<cStringText>(&owner, &ReadName, &WriteName));
    name->SetText("lift");
    EXPECT_EQ(owner.m_name, "lift");
    std::string text;
    name->GetText(text);
    EXPECT_EQ(text, "[lift]");
}

// With no getter, GetText leaves the text as it was. With no setter, SetText neither calls SetFlag
// nor changes the flag, while the getter still works.
TEST(PropertyBinders, AbsentAccessorsDoNothing)
{
    cOwner owner;
    owner.m_flag = true;
    std::unique_ptr<cPropertyBinder> setOnly(MakeAccessorBinder<cBoolText>(&owner, nullptr, &cOwner::SetFlag));
    std::string text = "untouched";
    setOnly->GetText(text);
    EXPECT_EQ(text, "untouched");

    void (cOwner::*noSetter)(bool) = nullptr;
    std::unique_ptr<cPropertyBinder> getOnly(MakeAccessorBinder<cBoolText>(&owner, &cOwner::GetFlag, noSetter));
    getOnly->SetText("false");
    EXPECT_TRUE(owner.m_flag);
    EXPECT_EQ(owner.m_sets, 0);
    getOnly->GetText(text);
    EXPECT_EQ(text, "true");
}

} // namespace
