// The reactor core arena's opening. The trigger sphere at the player's start fires "ZivuvodFight": the
// fat brother fires his laser down across the pit at the core, and a moment later the short brother
// starts his fight; both go back to the level.
creature fat ovActorZivuvodFat
creature short ovActorZivuvodShort
event ZivuvodFight
thread Opening ZivuvodFight
{
command fat ShootAt Int(0) Vector3D(2.92,-2.19,4)
waitTime 1.0
command short Fight
command fat Return
command short Return
}
