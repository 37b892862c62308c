// library: orv_animation orv_files orv_support
// Arbitrary bytes as a binary serialiser stream in memory and as a text file on the host, read as
// spline blocks of each value type, then evaluated, cloned, written and read back: loading must end
// in a bad stream at worst, never in a crash, a read outside the data, a hang or a heap block left
// behind, and whatever loads must write and reload to the same bytes.

#include "fuzz/FUZZ_Harness.h"

#include "animation/BK_AnimationSplines.h"
#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr int c_maxSplines = 8;
// Longer splines (missing key arrays read as zeros, up to the loader's limit) run the same loops as
// these, only slower: they are loaded and freed, not exercised.
constexpr int c_maxExercisedKeys = 4096;
// Room for the largest spline that loads: the most keys of the largest kind.
constexpr int c_outputBytes = 8 << 20;
char* s_first = nullptr;
char* s_second = nullptr;

// The bytes written for the spline; -1 when they did not fit.
template <typename T>
int Write(bkAnimationSpline<T>& spline, char* buffer)
{
    hrBinaryMemoryOutputStream stream(buffer, c_outputBytes);
    {
        hrSerialiser s(&stream);
        spline.Serialise(s);
        if (!s.Good())
            return -1;
    }
    return stream.Tell();
}

template <typename T>
void Exercise(bkAnimationSpline<T>& spline)
{
    static const float c_times[] = {-1.0f, 0.0f, 0.01f, 0.5f, 1.0f, 3.0f, 1e6f, -0.0f};
    const int keys = spline.GetKeyCount();
    if (keys > c_maxExercisedKeys)
        return;
    int starts[] = {0, keys - 1, keys / 2, -7, keys + 3};
    for (int start : starts)
    {
        for (float time : c_times)
        {
            T out{};
            spline.SetKeyIndexCache(start);
            spline.GetData(out, time);
            spline.GetData(out, time, 0.5f);
            spline.GetVelocity(out, time);
            int key = 0;
            float tween = 0.0f;
            spline.GetKeyAndTweenSlow(key, tween, time);
        }
    }
    (void)spline.GetMemorySize();
    const float length = spline.GetLength();
    // The identity test samples 300 times a second: only short splines are worth it here.
    if (length < 2.0f)
        (void)spline.IsIdentity(T{}, 0.1f);

    bkAnimationSpline<T>* clone = spline.Clone();
    const int bytes = Write(spline, s_first);
    if (bytes > 0)
    {
        void* copy = std::malloc(static_cast<size_t>(bytes));
        std::memcpy(copy, s_first, static_cast<size_t>(bytes));
        hrBinaryMemoryInputStream input(copy, bytes);
        bkAnimationSpline<T>* reloaded = nullptr;
        {
            hrSerialiser s(&input);
            reloaded = bkAnimationSpline<T>::LoadSpline(s);
            if (!s.Good())
                __builtin_trap();
        }
        std::free(copy);
        if (Write(*reloaded, s_second) != bytes ||
            std::memcmp(s_first, s_second, static_cast<size_t>(bytes)) != 0)
            __builtin_trap();
        if (Write(*clone, s_second) != bytes ||
            std::memcmp(s_first, s_second, static_cast<size_t>(bytes)) != 0)
            __builtin_trap();
        delete reloaded;
    }
    delete clone;
}

template <typename T>
void Read(hrStream& stream)
{
    hrSerialiser s(&stream);
    for (int i = 0; i < c_maxSplines && s.Good() && !s.BlockEnded(); ++i)
    {
        bkAnimationSpline<T>* spline = bkAnimationSpline<T>::LoadSpline(s);
        if (spline == nullptr)
            __builtin_trap();
        Exercise(*spline);
        delete spline;
    }
}

void Setup()
{
    fuzz::HostFolder::Make("spline");
    s_first = static_cast<char*>(std::malloc(c_outputBytes));
    s_second = static_cast<char*>(std::malloc(c_outputBytes));
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~Linear\n{\n\tVersion\t1\n\tkeyFrameCount:\t0\n}\n";
    fuzz::ReadBinaryThenText("fuzz.txt", c_warmUp, sizeof(c_warmUp) - 1, Read<float>);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_ready = (Setup(), true);
    (void)s_ready;
    fuzz::HeapCheck check;
    fuzz::ReadBinaryThenText("fuzz.txt", data, size, Read<float>);
    fuzz::ReadBinaryThenText("fuzz.txt", data, size, Read<mlVector3D>);
    fuzz::ReadBinaryThenText("fuzz.txt", data, size, Read<mlVector4D>);
    fuzz::ReadBinaryThenText("fuzz.txt", data, size, Read<bkPackedQuaternion>);
    return 0;
}
