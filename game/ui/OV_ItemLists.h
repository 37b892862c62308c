#pragma once
// Items that carry data or stand in for something in the UI data: a list of strings for the screen's
// own code to read, a placeholder that draws and does nothing, and a column of text blocks drawn one
// under the other from the first block's rectangle.

#include "ui/OV_UITextBlockControl.h"
#include "ui/QK_Item.h"

#include <vector>

class ovItemStringList : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, then one string value a line to the end of the block; reading adds to those held.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    void Update(float) override {}
    void Render() override {}
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    const std::vector<kswString>& GetStringList() const { return m_strings; }

private:
    std::vector<kswString> m_strings;
};

class ovItemDummy : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    void Update(float) override {}
    void Render() override {}
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }
};

class ovItemTextList : public qkItem
{
public:
    static constexpr int c_version = 1;
    static const kswString s_type;

    ovItemTextList() = default;
    ~ovItemTextList() override;

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(qkItem::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && qkItem::serialiseCheck(s);
    }
    // The flags, then one "TextBlock" block per text block; reading adds to those held.
    hrSerialiser& serialiseData(hrSerialiser& ser) override;
    // The blocks are never updated: a typing block shows what its start-up leaves.
    void Update(float) override {}
    // Each block from where the one above ends, all as wide as the first.
    void Render() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    void* AsClass(const kswString& type) override
    {
        return &type == &s_type ? static_cast<void*>(this) : qkItem::AsClass(type);
    }

    const std::vector<ovUITextBlockControl*>& GetBlocks() const { return m_blocks; }

private:
    std::vector<ovUITextBlockControl*> m_blocks;
};
