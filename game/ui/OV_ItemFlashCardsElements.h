#pragma once
// The cards of a briefing chapter: timed elements shown while the chapter's voice line plays. Time is
// the chapter's progress, 0 at the start of the line and 1 at its end. A text block, an image that
// moves and fades, one that also blinks, a turning model and an animated actor; models and actors are
// drawn in registered floating scenes and zoom in and out through their camera's field of view.
//
// Each card is one block named after its kind (inside a "Chapter" block); "nl" is a line end of the
// text form, vertices are x, y pairs:
//   "Text"          the text block's own block, start, duration
//   "Image"         folder, name, x y of start top-left, start bottom-right, end top-left, end
//                   bottom-right, start, fade-in, hold, fade-out, u v of the four vertices in that order
//   "ImageFlashing" the image's contents, nl, on time, off time (seconds)
//   "Model"         folder, file name, x y of two corners, start, fade-in, hold, fade-out, camera x y z,
//                   turn speed (radians per update), block "TranslucentNodes" (node names, one and nl each)
//   "Actor"         prototype, source set, nl, block "Anims" (main and lead-in animation names and nl
//                   each; the lead-in may be ""), x y of two corners, nl, start, nl, fade-in, nl, hold, nl,
//                   fade-out, nl, camera x y z, nl, initial angle (degrees), turn speed, block
//                   "TranslucentNodes"

#include "ui/OV_UITextBlockControl.h"

#include "render/device/SP_RenderDevice.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <vector>

class bkAnimationActor;
class bkAnimationController;
class hrSerialiser;
class ovUI3DFloatingScene;
class spSceneNode;
class spTexture;

class ovItemFlashCardsCard
{
public:
    virtual ~ovItemFlashCardsCard() = default;
    virtual void LoadData() = 0;
    virtual void UnloadData() = 0;
    virtual void Update(float) {}
    virtual void Render(float progress) = 0;
    virtual bool ShouldBeActive(float progress) const = 0;
    bool IsActive() const { return m_active; }
    virtual void Activate() { m_active = true; }
    virtual void Deactivate() { m_active = false; }
    // Reads or writes the card's own block.
    virtual void Serialise(hrSerialiser& ser) = 0;

protected:
    ovItemFlashCardsCard() = default;

    bool m_active = false;
};

// Start, fade-in, hold and fade-out in progress units; active from the start to the end of the fade-out.
struct ovItemFlashCardsWindow
{
    float m_start = 0.0f;
    float m_fadeIn = 0.0f;
    float m_hold = 0.0f;
    float m_fadeOut = 0.0f;

    bool Contains(float progress) const
    {
        return m_start <= progress && progress < m_start + m_fadeIn + m_hold + m_fadeOut;
    }
    // 0 before, rising over the fade-in, 1 through the hold, falling over the fade-out.
    float Fade(float progress) const;
    // The field of view of a model or actor: 180 degrees outside the window, 30 through the hold.
    float Zoom(float progress) const;
};

class ovItemFlashCardsText : public ovItemFlashCardsCard
{
public:
    void LoadData() override { m_text.Startup(); }
    void UnloadData() override { m_text.Shutdown(); }
    void Update(float dt) override { m_text.Update(dt); }
    void Render(float) override { m_text.Render(); }
    bool ShouldBeActive(float progress) const override
    {
        return m_start <= progress && progress < m_start + m_duration;
    }
    // Typing starts again.
    void Activate() override;
    void Serialise(hrSerialiser& ser) override;

    ovUITextBlockControl& GetTextBlock() { return m_text; }

private:
    float m_start = 0.0f;
    float m_duration = 0.0f;
    ovUITextBlockControl m_text;
};

class ovItemFlashCardsImage : public ovItemFlashCardsCard
{
public:
    ovItemFlashCardsImage();

    // The texture folder + name from the texture archive.
    void LoadData() override;
    void UnloadData() override { m_texture = nullptr; }
    bool ShouldBeActive(float progress) const override { return m_window.Contains(progress); }
    // Moves from the start corners to the end ones over the window, alpha-blended by the fade, white.
    // Nothing without a texture.
    void Render(float progress) override;
    void Serialise(hrSerialiser& ser) override;

protected:
    // The contents without the card's block.
    void SerialiseContents(hrSerialiser& ser);

    kswString m_folder;
    kswString m_name;
    spScreenVertex m_vertices[4];
    ovItemFlashCardsWindow m_window;
    spTexture* m_texture = nullptr;
};

class ovItemFlashCardsImageFlashing : public ovItemFlashCardsImage
{
public:
    // Shown for the on time, hidden for the off time, in turn, from activation.
    void Update(float dt) override;
    void Render(float progress) override;
    void Activate() override;
    void Deactivate() override;
    void Serialise(hrSerialiser& ser) override;

    bool IsShown() const { return m_shown; }

private:
    float m_onTime = 0.0f;
    float m_offTime = 0.0f;
    bool m_shown = true;
    float m_countdown = 0.0f;
};

class ovItemFlashCardsModel : public ovItemFlashCardsCard
{
public:
    ovItemFlashCardsModel();
    ~ovItemFlashCardsModel() override;

    // A registered floating scene over the corners and the model from the executor helper, visible,
    // with its translucent nodes blended by alpha and not writing depth. A translucent node the model
    // lacks is fatal ("ovItemFlashCardsModel::LoadData() -- Translucent node '%s' not found in '%s'").
    void LoadData() override;
    void UnloadData() override;
    // The field of view applied; the model turns by the turn speed about z.
    void Update(float dt) override;
    // Only the zoom: the scene is drawn with the executor helper's list.
    void Render(float progress) override { m_fieldOfView = m_window.Zoom(progress); }
    bool ShouldBeActive(float progress) const override { return m_window.Contains(progress); }
    void Activate() override;
    void Deactivate() override;
    void Serialise(hrSerialiser& ser) override;

    ovUI3DFloatingScene* GetFloatingScene() const { return m_scene; }
    spSceneNode* GetModel() const { return m_model; }
    float GetFieldOfView() const { return m_fieldOfView; }
    float GetTurnAngle() const { return m_turnAngle; }

private:
    kswString m_folder;
    kswString m_fileName;
    spScreenVertex m_vertices[2];
    ovItemFlashCardsWindow m_window;
    mlVector3D m_cameraPosition{0.0f, 0.0f, 0.0f};
    float m_turnSpeed = 0.0f;
    std::vector<kswString> m_translucentNodes;
    ovUI3DFloatingScene* m_scene = nullptr;
    spSceneNode* m_model = nullptr;
    float m_turnAngle = 0.0f;
    float m_fieldOfView = 180.0f;
};

class ovItemFlashCardsActor : public ovItemFlashCardsCard
{
public:
    struct AnimNames
    {
        kswString m_main;
        kswString m_leadIn;
    };
    struct ControllerRecord
    {
        bkAnimationController* m_main;
        bool m_waiting;
        bkAnimationController* m_leadIn;
    };

    ovItemFlashCardsActor();
    ~ovItemFlashCardsActor() override;

    // A registered floating scene over the corners and the actor lit as a creature, its controller
    // records and its translucent nodes not writing depth. An animation or a translucent node the actor
    // lacks is fatal, naming it and the prototype.
    void LoadData() override;
    void UnloadData() override;
    // Waiting records whose lead-in has finished play their main animation; the field of view is
    // applied; the actor turns against the turn speed about z.
    void Update(float dt) override;
    void Render(float progress) override { m_fieldOfView = m_window.Zoom(progress); }
    bool ShouldBeActive(float progress) const override { return m_window.Contains(progress); }
    // Main animations from 0 (those with a lead-in wait); the actor runs, faces the initial angle.
    void Activate() override;
    // Hidden and paused.
    void Deactivate() override;
    // A read "Anims" block without a pair is damage: fatal while damage is fatal
    // ("ovItemFlashCardsActor::Serialise() -- Missing anim names"), else a bad stream.
    void Serialise(hrSerialiser& ser) override;

    ovUI3DFloatingScene* GetFloatingScene() const { return m_scene; }
    bkAnimationActor* GetActor() const { return m_actor; }
    const std::vector<ControllerRecord>& GetRecords() const { return m_records; }
    float GetFieldOfView() const { return m_fieldOfView; }
    float GetTurnAngle() const { return m_turnAngle; }

private:
    void Orient();

    kswString m_prototypeName;
    kswString m_sourceSetName;
    std::vector<AnimNames> m_animNames;
    spScreenVertex m_vertices[2];
    ovItemFlashCardsWindow m_window;
    mlVector3D m_cameraPosition{0.0f, 0.0f, 0.0f};
    float m_initialAngle = 0.0f;
    float m_turnSpeed = 0.0f;
    std::vector<kswString> m_translucentNodes;
    ovUI3DFloatingScene* m_scene = nullptr;
    bkAnimationActor* m_actor = nullptr;
    std::vector<ControllerRecord> m_records;
    float m_turnAngle = 0.0f;
    float m_fieldOfView = 180.0f;
};
