// library: orv_files orv_support
// Arbitrary bytes as a binary serialiser stream in memory and as a text file on the host, read as
// normalised Hermite curves (which builds their tables), then evaluated by parameter and by length,
// drawn, written and read back: loading must end in a bad stream at worst, never in a crash, a read
// outside the data, a hang or a heap block left behind, and whatever loads must write and reload to
// the same bytes.

#include "fuzz/FUZZ_Harness.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "files/HR_Serialiser.h"
#include "files/UT_HermiteCurve.h"

#include "support/KSW_Memory.h"
#include "support/KSW_Platform.h"
#include "support/SP_Wireframe.h"

#include "platform/host/HOST_Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace
{

constexpr int c_maxCurves = 4;
constexpr int c_outputBytes = 1 << 20;
// Evaluation walks every point many times: longer curves only cost time.
constexpr int c_maxEvaluatedPoints = 64;
char* s_first = nullptr;
char* s_second = nullptr;

// Counts lines, so drawing runs its whole path.
class CountingDevice : public spWireframeDevice
{
public:
    void DrawLine(const mlVector3D&, const mlVector3D&, const spColor&) override { ++m_lines; }
    int m_lines = 0;
};

// The bytes written for the curve; -1 when they did not fit.
int Write(utHermiteCurve& curve, char* buffer)
{
    hrBinaryMemoryOutputStream stream(buffer, c_outputBytes);
    {
        hrSerialiser s(&stream);
        curve.Serialise(s);
        if (!s.Good())
            return -1;
    }
    return stream.Tell();
}

void Exercise(utHermiteCurveNormalised& curve)
{
    static const float c_values[] = {-1.0f,  0.0f, 0.001f, 0.5f,    1.0f,
                                     2.999f, 1e6f, -0.0f,  3.4e38f, std::numeric_limits<float>::quiet_NaN()};
    for (float t : c_values)
    {
        (void)curve.CalculatePoint(t);
        (void)curve.CalculateVelocity(t, 0.001f);
        (void)curve.CalculatePositionOnPolyline(t);
        (void)curve.CalculatePositionOnPolyline(t);
        float end = 0.0f, start = 0.0f;
        (void)curve.GetPolylineSegmentAtLength(t * curve.GetPolylinePhysicalLength(), end, start);
        if (curve.GetPointCount() <= c_maxEvaluatedPoints)
        {
            (void)curve.CalculateOrientation(t);
            (void)curve.CalculateFOV(t);
        }
    }
    (void)curve.GetStartPoint();
    (void)curve.GetEndPoint();
    if (curve.GetPointCount() <= c_maxEvaluatedPoints)
    {
        curve.Render();
        curve.SetKeyedOrientation(!curve.GetKeyedOrientation());
        (void)curve.CalculateOrientation(0.5f);
        curve.SetKeyedOrientation(!curve.GetKeyedOrientation());
    }

    const int bytes = Write(curve, s_first);
    if (bytes > 0)
    {
        void* copy = std::malloc(static_cast<size_t>(bytes));
        std::memcpy(copy, s_first, static_cast<size_t>(bytes));
        hrBinaryMemoryInputStream input(copy, bytes);
        utHermiteCurveNormalised reloaded;
        {
            hrSerialiser s(&input);
            reloaded.Serialise(s);
            if (!s.Good())
                __builtin_trap();
        }
        std::free(copy);
        if (Write(reloaded, s_second) != bytes ||
            std::memcmp(s_first, s_second, static_cast<size_t>(bytes)) != 0)
            __builtin_trap();
    }
}

void Read(hrStream& stream)
{
    hrSerialiser s(&stream);
    for (int i = 0; i < c_maxCurves && s.Good() && !s.BlockEnded(); ++i)
    {
        utHermiteCurveNormalised curve;
        curve.Serialise(s);
        if (curve.GetPointCount() > 0)
            Exercise(curve);
    }
}

void Setup()
{
    fuzz::HostFolder::Make("hermite");
    static CountingDevice device;
    spWireframe::SetDevice(&device);
    s_first = static_cast<char*>(std::malloc(c_outputBytes));
    s_second = static_cast<char*>(std::malloc(c_outputBytes));
    // Everything made once on first use (the string pools, the file repositories) exists from here on.
    static const uint8_t c_warmUp[] = "~HermiteCurve\n{\n\t\"a\"\n\tfalse \n}\n";
    fuzz::ReadBinaryThenText("fuzz.txt", c_warmUp, sizeof(c_warmUp) - 1, Read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::RunBinaryThenText(Setup, "fuzz.txt", data, size, Read);
}
