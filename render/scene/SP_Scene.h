#pragma once
// A scene: the root node of a tree a scene display can draw, with its environment (the directional
// light with its ambient share, and the table fog) applied to the device for every view.

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class kswProfiler;

// The scene's directional light.
class spSceneLighting
{
public:
    void SetLightState(const mlVector3D& direction, const spColor& colour, float ambientFactor,
                       float secondParameter);
    void GetLightState(mlVector3D& direction, spColor& colour, float& ambientFactor,
                       float& secondParameter) const;

    spColor m_colour = spColorWhite;
    mlVector3D m_direction = mlVector3D(0.0f, 0.0f, -1.0f);
    // The ambient colour is colour × this; also the device's lighting bias (render value 5).
    float m_ambientFactor = 0.5f;
    // The device's lighting scale (render value 6).
    float m_secondParameter = 0.5f;
};

// The device side of table fog: it builds a 256-entry table of packed colours and draws the fog
// over a pass. Installed by the console device's fog; without one, fog draws nothing.
class spSceneFogDevice
{
public:
    static constexpr int c_tableSize = 256;

    virtual ~spSceneFogDevice() = default;
    virtual void GenerateLinearFog(uint32_t* table, uint32_t colour, float start, float end) = 0;
    virtual void GenerateExponentialFog(uint32_t* table, uint32_t colour, bool exponential,
                                        float density) = 0;
    virtual void SetFogTable(const uint32_t* table) = 0;
    virtual void Render() = 0;

    // Makes the device fog on the current render scheme's depth buffer; null when the scheme has
    // none.
    using Maker = spSceneFogDevice* (*)();
    static void SetMaker(Maker maker);
    static Maker GetMaker();
};

class spSceneFog
{
public:
    static constexpr int c_passCount = 8;

    enum Mode : int32_t
    {
        Mode_Off = 0,
        Mode_Linear = 1,
        Mode_Exponential = 2,
        Mode_NoTable = 3,
    };

    spSceneFog() = default;
    ~spSceneFog();

    spSceneFog(const spSceneFog&) = delete;
    spSceneFog& operator=(const spSceneFog&) = delete;

    // Before the pass of display-list slot i: the table, when the fog takes part in the pass.
    void BeginFogPass(int pass);
    // After it: the device fog's drawing, when fog is on and takes part in the pass.
    void EndFogPass(int pass);
    // Builds the table of the mode and hands it to the device fog (made on first use).
    void UpdateFogTable();
    // The exponential density at which fog reaches 98 % at the distance.
    static float ConvertVisibilityToDensity(float visibility);

    int32_t m_mode = Mode_Off;
    spColor m_colour = spColorGrey;
    float m_startFraction = 0.1f;
    float m_distance = 1000.0f;
    int32_t m_passSwitches[c_passCount] = {};
    spSceneFogDevice* m_deviceFog = nullptr;
    bool m_exponential = false;
};

// ln(0.02).
extern float spLogFogVisibilityThreshold;

class spSceneEnvironment
{
public:
    spSceneEnvironment() = default;
    virtual ~spSceneEnvironment() = default;

    spSceneEnvironment(const spSceneEnvironment&) = delete;
    spSceneEnvironment& operator=(const spSceneEnvironment&) = delete;

    // The ambient colour (render state 9), lighting bias and scale (values 5 and 6) and light 0.
    virtual void ApplyRenderState();

    spSceneLighting* GetLighting() { return &m_lighting; }
    spSceneFog* GetFog() { return &m_fog; }

private:
    spSceneLighting m_lighting;
    spSceneFog m_fog;
};

class spScene : public spSceneNode
{
    SP_DECLARE_TYPE(spScene)

public:
    // Sets the scene attribute, makes the environment and registers with the scene manager.
    spScene();
    // Unregisters, then deletes the environment and the tree.
    ~spScene() override;

    spSceneEnvironment* GetEnvironment() const { return m_record->m_environment; }

    void Update() override;
    // Reports a scene that is not at root level when the info asks for it.
    void Validate(spSceneValidationInfo& info) override;
    // A colour field "fogColor" (written as red 0.2, green 0.3, blue 0.4, alpha 1.0; discarded
    // when read), then the node's data.
    void SerialiseData(hrSerialiser& s) override;

    // The scene of a node that carries the scene attribute, else null.
    static spScene* FromNode(spSceneNode* node);

private:
    struct Record
    {
        spSceneEnvironment* m_environment;
    };

    Record* m_record;
};

class spSceneStreamPerformance
{
public:
    // Times the scene stream (4 tasks).
    static kswProfiler s_profiler;
};
