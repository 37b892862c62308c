#pragma once
// Named VU1 shaders on the elements of a mesh surface, one shader per render pass, each pass with its
// own texture, blend, clamp and colour: the simple set ("SimpleMaterial"), the double set that chains
// a second shader behind the first ("DoubleShaderMaterial"), and the switcher set whose queries turn
// passes on and off per frame. Applying a set rewrites the surface once; the multipass element
// behaviour chooses the passes each frame.

#include "game/materials/OV_MaterialParameters.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovMultipassShaderElementBehaviour;
class ovPrototypeSet;
class spMeshSurface;
class spSceneNode;
class spTexture;

// Which colour becomes the element's diffuse colour in a pass.
enum ovColorSource : int32_t
{
    ovColorSource_Diffuse = 0,  // the element's own
    ovColorSource_Specular = 1, // its specular red, green, blue, alpha 1
    ovColorSource_Ambient = 2,  // its ambient red, green, blue, alpha 1
    ovColorSource_Constant = 3, // the pass colour
};

// "Diffuse", "Specular", "Ambient", "Constant"; null for other values.
const char* ovColorSourceToString(ovColorSource source);

class ovSimpleShaderMaterialParameters : public ovMaterialParameters
{
public:
    static constexpr int c_maxPasses = 10;
    // Passes with fields in the data records.
    static constexpr int c_recordPasses = 4;
    // Pixel blend and clamp values that keep the element's own.
    static constexpr int c_keepPixelBlend = 14;
    static constexpr int c_keepClamp = 4;

    struct PassParameters
    {
        PassParameters() = default;
        PassParameters(const kswString& shaderName, spTexture* texture, int pixelBlend, int textureClamp,
                       ovColorSource colourSource, const spColor& colour)
            : m_shaderName(shaderName), m_texture(texture), m_pixelBlend(pixelBlend), m_textureClamp(textureClamp),
              m_colourSource(colourSource), m_colour(colour)
        {
        }

        kswString m_shaderName;             // empty: the standard shader
        spTexture* m_texture = nullptr;     // not owned
        kswString m_textureName;            // looked up when no texture is given
        int32_t m_pixelBlend = 0;           // 14 keeps the element's
        int32_t m_textureClamp = 0;         // 4 keeps the element's
        ovColorSource m_colourSource = ovColorSource_Diffuse;
        spColor m_colour = spColorWhite;
    };

    // Pass count 0, every pass at its defaults.
    explicit ovSimpleShaderMaterialParameters(const ovMaterialRegisteredType* type = nullptr);
    ~ovSimpleShaderMaterialParameters() override = default;

    // Base fields, "PassCount" (kept to 0..10) and the five fields of passes 0 to 3.
    void Gather(const dkObject& record) override;
    // The switcher set puts its masks and queries into the behaviour; the others nothing.
    virtual void InitialiseElementBehaviour(ovMultipassShaderElementBehaviour& behaviour) const;
    // The query slots the behaviour needs.
    virtual int MaxSwitcherQueryCount() const { return 0; }
    // The pass's shader block; the standard block for a pass without a shader name.
    virtual uint32_t ShaderBlockForPass(int pass) const;
    // The block for enveloped meshes; the standard block when pass 0 has no shader name.
    virtual uint32_t EnvelopeShaderBlock() const;

    int GetPassCount() const { return m_passCount; }
    // Kept to 0..10.
    void SetPassCount(int count);
    // Fatal for an index outside 0..9.
    PassParameters& GetPassParameters(int pass);
    const PassParameters& GetPassParameters(int pass) const;
    void SetPassParameters(int pass, const PassParameters& parameters) { GetPassParameters(pass) = parameters; }

    // A new set of the kind with pass count 0 (the kind's creation method).
    static ovMaterialParameters* CreationMethod(const ovMaterialRegisteredType& type);
    // The kind's apply function: the parameters on the node when it is a mesh surface whose elements
    // carry no shader of their own (or a multipass surface's marker); nothing without parameters.
    static void ApplyToNode(spSceneNode& node, const ovMaterialParameters* parameters,
                            const ovMeshElementSelection* selection);
    // ApplyToNode on every node of the tree, in pre-order.
    static void ApplyToTree(spSceneNode& tree, const ovSimpleShaderMaterialParameters& parameters,
                            const ovMeshElementSelection* selection);
    // The same on the root of every prototype of the set.
    static void ApplyToTree(ovPrototypeSet& prototypes, const ovSimpleShaderMaterialParameters& parameters,
                            const ovMeshElementSelection* selection);
    // Rewrites the surface into the passes: left alone when it has an element behaviour or is a
    // vertex blend, or when the selection takes no element.
    void Apply(spMeshSurface& surface, const ovMeshElementSelection* selection) const;

private:
    int32_t m_passCount = 0;
    PassParameters m_passes[c_maxPasses];
};

class ovDoubleShaderMaterialParameters : public ovSimpleShaderMaterialParameters
{
public:
    explicit ovDoubleShaderMaterialParameters(const ovMaterialRegisteredType* type = nullptr);

    // The simple fields, then "SecondShader[0]" to "SecondShader[3]".
    void Gather(const dkObject& record) override;
    // The chain pass shader, second shader, transform and clip, built once and kept.
    uint32_t ShaderBlockForPass(int pass) const override;
    // The chain envelope, pass 0's shader, second shader 0, transform and clip, built once.
    uint32_t EnvelopeShaderBlock() const override;

    const kswString& GetSecondShaderName(int pass) const { return m_secondShaders[pass]; }
    void SetSecondShaderName(int pass, const kswString& name) { m_secondShaders[pass] = name; }

    static ovMaterialParameters* CreationMethod(const ovMaterialRegisteredType& type);

private:
    static constexpr uint32_t c_notBuilt = 0x80000000u;

    kswString m_secondShaders[c_maxPasses];
    mutable uint32_t m_passBlocks[c_maxPasses];
    mutable uint32_t m_envelopeBlock = c_notBuilt;
};
