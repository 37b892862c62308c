#pragma once
// The revision number of the build, read from the build string.

#include <cstdint>

// "product $Revision: N $ $Date: ... $ kind": the revision is the third blank-separated field.
extern const char* const ovSourceVersion;

class shVersionManager
{
public:
    // Registers the singleton; revision 0 until first asked.
    shVersionManager();
    // Clears the singleton.
    ~shVersionManager();
    shVersionManager(const shVersionManager&) = delete;
    shVersionManager& operator=(const shVersionManager&) = delete;

    void Trace() const {}

    // The revision of ovSourceVersion, parsed once and kept; 0 (parsed again next time) when the
    // string lacks its blanks.
    int32_t GetSourceVersionNumber();

    // The decimal number after the second blank of the text; 0 when there are fewer than two blanks.
    static int32_t ReadRevision(const char* buildString);

    static shVersionManager* s_instance;

private:
    int32_t m_revision = 0;
};
