#pragma once
// The one serialisation entry point of every menu object (the menu system, its screens and their
// items): the object's data in a block named after its type, stamped with a version word built from
// the version numbers of its class chain ("1:2") and checked on reading.

#include "files/HR_Serialiser.h"

#include "support/KSW_String.h"

class dkObject;

// The transition state of a screen or an item, entered in this cycle.
enum qkTransition : int
{
    qkTransition_Inactive = 0,
    qkTransition_MoveIn = 1,
    qkTransition_Active = 2,
    qkTransition_MoveOut = 3,
};

// A menu input and the number of the player who gave it.
enum qkInput : int
{
    qkInput_Up = 1,
    qkInput_Down = 2,
    qkInput_Left = 3,
    qkInput_Right = 4,
    qkInput_Accept = 5,
    qkInput_Back = 6,
};
using qkPlayer = int;

// The state that comes before the given one in the cycle.
qkTransition qkTransitionPredecessor(qkTransition state);

// Appends ':' (unless s is empty) and the number in decimal; returns s.
kswString& addVersionNumberToString(kswString& s, int version);
// Takes the last ':'-separated component off s and returns its number (leading blanks, an optional
// sign, digits up to the first other character; none gives 0; too long for an int saturates).
int getVersionNumberFromString(kswString& s);
// An optional response string held as a character array the caller frees with delete[]: an empty
// stored string is a null pointer and a null pointer is stored as an empty string.
void serialiseResponseString(hrSerialiser& ser, char** text);

class qkSerialSupport
{
public:
    // Reads or writes the object as one block with its version word. A version word that does not
    // fit the class chain is fatal ("qkSerialSupport::Serialise - version number failure!\n"); with
    // damage not fatal the stream goes bad and the block is left unread.
    virtual hrSerialiser& Serialise(hrSerialiser& ser);
    virtual const kswString& GetName() const;
    virtual const kswString& GetType() const = 0;
    // Appends the class chain's version numbers to s; returns s.
    virtual kswString& GetVersion(kswString& s) const = 0;
    virtual dkObject* GetDkObject() const { return nullptr; }
    virtual void MarrowToQuokka() {}
    // Whether the version word fits the class chain, checked from its last component back.
    virtual bool serialiseCheck(kswString& s) = 0;
    virtual hrSerialiser& serialiseData(hrSerialiser& ser) = 0;

    // Whether the last component of s is the expected number; consumes it in every case.
    static bool serialiseCheckTest(kswString& s, int expected);
    // Text writing: a tab, so that the values either side of it read back apart; otherwise nothing.
    static hrSerialiser& TextGap(hrSerialiser& ser);

protected:
    qkSerialSupport() = default;
    ~qkSerialSupport() = default;
};

// Reads the blocks up to the end of the current one: a block whose instance name held(name) finds is
// skipped; for the others make(type, name) makes, names and reads an object. When make returns false
// the reading stops and false comes back with type holding the block type that could not be made.
template <typename Held, typename Make>
bool qkSerialiseChildBlocks(hrSerialiser& ser, kswString& type, Held held, Make make)
{
    kswString name;
    while (!ser.BlockEnded())
    {
        ser.PeekBlockInfo(type, name);
        if (!ser.Good())
            break;
        if (held(name))
            ser.SkipBlock();
        else if (!make(type, name))
            return false;
    }
    return true;
}
