/*
 * Checks the validation reports for floats, colours, vectors and transforms, and the context stack
 * that gives each report its heading. A recording handler is installed for the length of a scope
 * and collects the reports as text. Contexts are scoped objects as well: those open when an error
 * is thrown are printed above it, outermost first, two spaces deeper per level. Tests compare the
 * number of reports and mostly just their opening text.
 */
#include "render/device/SP_Validation.h"

#include "support/ML_Transform.h"
#include "support/SP_Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Swaps itself in as the global handler and puts the former one back when it goes out of scope, so
// recorders have to end in the reverse order of their creation.
class Recorder : public spValidationErrorHandler
{
public:
    Recorder() { m_previous = spValidationManager::SetErrorHandler(this); }
    ~Recorder() override { spValidationManager::SetErrorHandler(m_previous); }
    void HandleSceneError(const kswString& message) override { m_reports.emplace_back(message.c_str()); }

    std::vector<std::string> m_reports;

private:
    spValidationErrorHandler* m_previous;
};

TEST(spValidationManagerTest, ReportCarriesTheOpenContextsIndented)
{
    Recorder recorder;
    {
        spValidationContext outer("vertex set %d", 3);
        spValidationContext inner("vertex %d", 7);
        EXPECT_EQ(spValidationContext::GetDepth(), 2);
        // The message follows the contexts without indentation and brings its own line break.
        spValidationManager::ThrowError("bad %s\n", "thing");
    }
    EXPECT_EQ(spValidationContext::GetDepth(), 0);
    ASSERT_EQ(recorder.m_reports.size(), 1u);
    EXPECT_EQ(recorder.m_reports[0], "vertex set 3\n  vertex 7\nbad thing\n");
}

TEST(spValidationManagerTest, DefaultHandlerIgnoresReports)
{
    // No recorder is alive here, so the report goes to the handler that was already installed, and
    // throwing must not replace it.
    spValidationErrorHandler* handler = spValidationManager::GetErrorHandler();
    spValidationManager::ThrowError("ignored\n");
    EXPECT_EQ(spValidationManager::GetErrorHandler(), handler);
}

TEST(spValidationUtilityTest, FractionsAtTheBoundsPassJustOutsideFail)
{
    struct Case
    {
        float value;
        size_t reports;
    };
    // 1.0000001f rounds to the next float above 1, the closest value that must fail. NaN gives two
    // reports because it fails the float check and then the range check as well.
    for (Case c : {Case{0.0f, 0}, Case{1.0f, 0}, Case{1.0000001f, 1}, Case{-0.0001f, 1}, Case{NAN, 2}})
    {
        Recorder recorder;
        spValidationUtility::ValidateFraction(c.value, "fade");
        EXPECT_EQ(recorder.m_reports.size(), c.reports) << c.value;
        if (c.reports == 1)
        {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test that ignores the printed value.
            EXPECT_EQ(recorder.m_reports[0].rfind("fade\nvalue out of range (", 0), 0u)
                << recorder.m_reports[0];
        }
    }
}

TEST(spValidationUtilityTest, NaNColourComponentGivesTwoReportsUnderItsName)
{
    Recorder recorder;
    spValidationUtility::ValidateColor(spColor(0.5f, NAN, 0.5f, 1.0f), "diffuse");
    ASSERT_EQ(recorder.m_reports.size(), 2u);
    EXPECT_EQ(recorder.m_reports[0].rfind("diffuse\n  green\ngreen invalid float -- ", 0), 0u)
        << recorder.m_reports[0];
    // The report also prints the raw bits of the float in hex; 7fc00000 is the usual quiet NaN.
    EXPECT_NE(recorder.m_reports[0].find(" 7fc00000\n"), std::string::npos) << recorder.m_reports[0];
    EXPECT_EQ(recorder.m_reports[1].rfind("diffuse\n  green\nvalue out of range (", 0), 0u);
    EXPECT_EQ(spValidationContext::GetDepth(), 0);
}

TEST(spValidationUtilityTest, VectorsAndTransforms)
{
    {
        Recorder recorder;
        // A vector component has no range to keep, so infinity gives one report. The component is
        // named in the message and opens no context of its own.
        spValidationUtility::ValidateVector(mlVector3D(0.0f, INFINITY, 2.0f), "normal");
        ASSERT_EQ(recorder.m_reports.size(), 1u);
        EXPECT_EQ(recorder.m_reports[0].rfind("normal\nvector.y invalid float", 0), 0u);
    }
    // Magnitude squared 1.0009 passes, 1.0011 is reported.
    for (float squared : {1.0009f, 1.0011f})
    {
        Recorder recorder;
        // With the other three components zero, the squared magnitude is the square of the first
        // one, which is the chosen number. For 1.0011 that component prints as 1.000550.
        mlTransform transform(mlQuaternion(std::sqrt(squared), 0.0f, 0.0f, 0.0f), mlVector3D(1, 2, 3), 1.0f);
        spValidationUtility::ValidateTransform(transform, "local-to-parent transform");
        if (squared < 1.001f)
        {
            EXPECT_TRUE(recorder.m_reports.empty());
            continue;
        }
        ASSERT_EQ(recorder.m_reports.size(), 1u);
        EXPECT_EQ(recorder.m_reports[0].rfind("local-to-parent transform\n  rotation\ninvalid quaternion "
                                              "(non-normalised)\n(  1.000550, (  0.000000,",
                                              0),
                  0u)
            << recorder.m_reports[0];
    }
    {
        Recorder recorder;
        // The identity rotation passes. The translation has a nested context, while the scale is
        // reported directly under the transform's name.
        mlTransform transform(mlQuaternionIdentity, mlVector3D(NAN, 0, 0), NAN);
        spValidationUtility::ValidateTransform(transform, "t");
        ASSERT_EQ(recorder.m_reports.size(), 2u);
        EXPECT_EQ(recorder.m_reports[0].rfind("t\n  translation\nvector.x invalid float", 0), 0u);
        EXPECT_EQ(recorder.m_reports[1].rfind("t\nscale invalid float", 0), 0u);
    }
}

} // namespace
