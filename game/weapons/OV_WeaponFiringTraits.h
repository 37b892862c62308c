#pragma once
// Firing traits: what lets a weapon fire (clip, clip reload, reload between shots), with the tuning
// record of each weapon level. The records belong to the manager's prototype table; traits only
// point at one.

#include <cstdint>

class hrSerialiser;

class ovWeaponFiringTraitsStaticDataBase
{
public:
    ovWeaponFiringTraitsStaticDataBase() = default;
    virtual ~ovWeaponFiringTraitsStaticDataBase() = default;
    ovWeaponFiringTraitsStaticDataBase(const ovWeaponFiringTraitsStaticDataBase&) = delete;
    ovWeaponFiringTraitsStaticDataBase& operator=(const ovWeaponFiringTraitsStaticDataBase&) = delete;

    // Reads or writes the record's block; false when the stream failed (the owner then applies
    // SetDefault).
    virtual bool Serialise(hrSerialiser& s) = 0;
    virtual void SetDefault() = 0;
    // Shots per clip; 1 here.
    virtual int32_t GetClipSize() const { return 1; }
};

class ovWeaponFiringTraitsBase
{
public:
    ovWeaponFiringTraitsBase() = default;
    virtual ~ovWeaponFiringTraitsBase() = default;
    ovWeaponFiringTraitsBase(const ovWeaponFiringTraitsBase&) = delete;
    ovWeaponFiringTraitsBase& operator=(const ovWeaponFiringTraitsBase&) = delete;

    // Points the traits at a level's record (not owned; may be null).
    virtual void SetStaticData(ovWeaponFiringTraitsStaticDataBase* data) { m_staticData = data; }
    // A shot was fired; nothing here.
    virtual void FireWeapon() {}
    virtual void Update(float) {}
    // Whether a shot may be fired now; always here.
    virtual bool QueryAbleToFire() { return true; }
    virtual void InstantReload() {}
    // A new empty record of the matching class; the caller owns it.
    virtual ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() = 0;

    ovWeaponFiringTraitsStaticDataBase* GetStaticData() const { return m_staticData; }

protected:
    ovWeaponFiringTraitsStaticDataBase* m_staticData = nullptr;
};

// Block "WeaponFiringTraitsBlock": "ClipSize:" (-1 unlimited), "ClipReloadTime:",
// "ProjectileReloadTime:" (seconds).
class ovProjectileWeaponFiringTraitsStaticData : public ovWeaponFiringTraitsStaticDataBase
{
public:
    bool Serialise(hrSerialiser& s) override;
    // Unlimited clip, no reload times.
    void SetDefault() override;
    int32_t GetClipSize() const override { return m_clipSize; }

    int32_t m_clipSize = -1;
    float m_clipReloadTime = 0.0f;
    float m_projectileReloadTime = 0.0f;
};

class ovProjectileWeaponFiringTraits : public ovWeaponFiringTraitsBase
{
public:
    ovProjectileWeaponFiringTraits() = default;
    // Starts with the clip count and the two reload timers given.
    ovProjectileWeaponFiringTraits(int32_t shotsLeft, float clipReloadTimeLeft, float projectileReloadTimeLeft)
        : m_shotsLeft(shotsLeft), m_clipReloadTimeLeft(clipReloadTimeLeft),
          m_projectileReloadTimeLeft(projectileReloadTimeLeft)
    {
    }
    // Without a record nothing is counted. With one: a full clip and no reload running.
    void SetStaticData(ovWeaponFiringTraitsStaticDataBase* data) override;
    // Takes a shot off a limited clip; an emptied clip starts its reload (the reload between shots
    // then only runs when the clip reloads at once), any other shot the reload between shots.
    void FireWeapon() override;
    // Runs the reloads down, not below 0; an empty clip refills on the first update after its
    // reload has run out.
    void Update(float dt) override;
    // True without a record; otherwise false while either reload runs or the clip is empty.
    bool QueryAbleToFire() override;
    // No reload running and a full clip.
    void InstantReload() override;
    ovWeaponFiringTraitsStaticDataBase* GetStaticDataStruct() override;

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    float GetClipReloadTimeLeft() const { return m_clipReloadTimeLeft; }
    float GetProjectileReloadTimeLeft() const { return m_projectileReloadTimeLeft; }

private:
    const ovProjectileWeaponFiringTraitsStaticData* Data() const
    {
        return static_cast<const ovProjectileWeaponFiringTraitsStaticData*>(m_staticData);
    }

    int32_t m_shotsLeft = 0;
    float m_clipReloadTimeLeft = 0.0f;
    float m_projectileReloadTimeLeft = 0.0f;
};
