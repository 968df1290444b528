#pragma once

#include <string>

// Connects one property to its storage and converts between its text and its typed value. The typed value's
// type is the one the binder was made for: callers of SetValue and GetValue pass a pointer to such a value.
// A binder that cannot read leaves the text of GetText untouched. SetText is false when the binder refused the text
// as no value of its kind (an int property given "nan") and kept its value.
class cPropertyBinder
{
public:
    virtual ~cPropertyBinder() = default;
    virtual void SetValue(const void* value) = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual void GetValue(void* value) = 0;
    virtual void GetText(std::string& text) = 0;
};
